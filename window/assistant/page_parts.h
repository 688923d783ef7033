// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the assistant's pages build their tables and fields from.

#include <QString>
#include <QStringList>

class QLineEdit;
class QTableWidget;

namespace window::assistant {

// A read-only table of compact rows, one selected at a time.
QTableWidget* makeTable(const QString& name, const QStringList& headers);
// Sets the cell's text, adding rows up to `row` where the table has fewer.
void setCell(QTableWidget* table, int row, int column, const QString& text);
QString number(double value, int decimals);
QLineEdit* lineEdit(const char* name, const QString& placeholder = QString());

} // namespace window::assistant
