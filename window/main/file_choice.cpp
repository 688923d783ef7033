// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main/file_choice.h"

#include <QFileDialog>

namespace window {

namespace {

// Built at the first call, so a chooser can be installed however early; it starts empty, which
// means the dialog is used.
FileChooser& chooser()
{
    static FileChooser instance;
    return instance;
}

} // namespace

QString chooseFileToWrite(QWidget* parent, const FileQuestion& question)
{
    if (chooser())
        return chooser()(question);
    // Appending keeps the existing content, so the dialog's overwrite question is switched off for
    // it.
    return QFileDialog::getSaveFileName(
        parent, question.caption, question.suggested, question.filter, nullptr,
        question.append ? QFileDialog::DontConfirmOverwrite : QFileDialog::Options());
}

void setFileChooser(FileChooser newChooser)
{
    chooser() = std::move(newChooser);
}

} // namespace window
