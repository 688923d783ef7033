// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/assistant/page_parts.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

namespace window::assistant {

// Builds the tables, fields and number texts the pages are made of. The object names make the
// widgets findable with findChild(), and tables start without rows, which setCell() adds as
// needed.
QTableWidget* makeTable(const QString& name, const QStringList& headers)
{
    auto* table = new QTableWidget(0, headers.size());
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->setVisible(false);
    // Compact rows: the six points fit without scrolling.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void setCell(QTableWidget* table, int row, int column, const QString& text)
{
    // Writing row 2 of an empty table makes three rows; rows already there are kept.
    if (table->rowCount() <= row)
        table->setRowCount(row + 1);
    auto* item = table->item(row, column);
    // A cell has no item until one is set; the table then owns it, and later calls only change its
    // text.
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    item->setText(text);
}

// Fixed notation, rounded: number(3.14159, 2) gives 3.14.
QString number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QLineEdit* lineEdit(const char* name, const QString& placeholder)
{
    auto* field = new QLineEdit;
    field->setObjectName(QString::fromLatin1(name));
    field->setPlaceholderText(placeholder);
    return field;
}

} // namespace window::assistant
