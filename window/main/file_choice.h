// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place that asks the operator for a file to write. Tests install a chooser instead of the
// modal dialog, as they do for message boxes.

#include <QString>
#include <functional>

class QWidget;

namespace window {

struct FileQuestion
{
    QString caption;
    QString suggested;   // a name or path offered first
    QString filter;      // "CSV (*.csv);;JSON lines (*.jsonl)"
    bool append = false; // the file is appended to, so an existing one needs no warning
};

// The file chosen, or an empty text when the operator cancelled.
QString chooseFileToWrite(QWidget* parent, const FileQuestion& question);

// Replaces the dialog (an empty function restores it).
using FileChooser = std::function<QString(const FileQuestion&)>;
void setFileChooser(FileChooser chooser);

} // namespace window
