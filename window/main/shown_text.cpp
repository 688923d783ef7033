// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main/shown_text.h"

#include "window/widgets/dump_box.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>

namespace window {

void showText(QLineEdit* edit, const QString& text)
{
    // Besides the text, setText moves the cursor to the end and forgets the selection and the
    // undo history: all unseen in a box that holds none and is not where the typing goes.
    const bool unchanged = edit->text() == text && !edit->hasSelectedText() && !edit->isUndoAvailable() &&
                           !edit->isRedoAvailable() && edit->window()->focusWidget() != edit;
    if (!unchanged)
        edit->setText(text);
}

void showPlainText(QPlainTextEdit* box, const QString& text)
{
    // The receive box draws a dump itself while the operator is not working in it.
    if (auto* dump = dynamic_cast<window::widgets::DumpBox*>(box); dump && dump->showDump(text))
        return;
    QTextDocument* doc = box->document();
    if (doc->blockCount() != 1 || box->verticalScrollBar()->value() != 0) {
        // Paragraphs the operator typed, or a long text scrolled: the whole document is built anew.
        if (text.isEmpty())
            box->clear();
        else
            doc->setPlainText(text);
        return;
    }
    window::widgets::replaceText(*doc, text);
}

} // namespace window
