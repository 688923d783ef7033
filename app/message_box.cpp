/*
 * Shows a message in a modal box and waits for the answer, or passes it to a sink if one is set;
 * setting an empty sink brings the box back.
 */
#include "app/message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace {

MessageSink& sink()
{
    // Created on first use.
    static MessageSink instance;
    return instance;
}

} // namespace

void showMessage(const QString& text, const QString& caption, MessageIcon icon)
{
    if (sink()) {
        sink()(Message{text, caption, icon});
        return;
    }
    QMessageBox box(icon == MessageIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon, caption,
                    text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void setMessageSink(MessageSink newSink)
{
    sink() = std::move(newSink);
}
