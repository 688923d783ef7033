// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place that shows message boxes. Tests install a recorder instead of the modal dialog.

#include <QString>
#include <functional>

namespace window {

// The caption of every message box that names none of its own.
QString appTitle();

enum class MessageIcon
{
    None,
    Exclamation
};

struct Message
{
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;
    QString informative = {}; // under the text: why, and what to do
};

// Shows a modal box with an OK button only; an empty caption is appTitle().
void showMessage(const QString& text, const QString& caption = QString(),
                 MessageIcon icon = MessageIcon::None, const QString& informative = QString());

// Shows the same modal box, but returns at once: for a message from a timer's tick or a port's
// notification, whose handler must return before its timer can fire again. A box of the same
// `key` still up takes the new texts instead of a second box coming up behind it.
void showNotice(const void* key, const QString& text, const QString& caption = QString(),
                MessageIcon icon = MessageIcon::None, const QString& informative = QString());
// The box of `key`, while it is still up, says `informative` under its text instead.
void amendNotice(const void* key, const QString& informative);

// Replaces the modal box (an empty function restores it).
using MessageSink = std::function<void(const Message&)>;
void setMessageSink(MessageSink sink);

// Runs `finish` just before every box (or the sink) shows, until removed: the box's own event loop
// paints the window, so what the operator would already see must be in place by then.
void addBeforeMessage(const void* owner, std::function<void()> finish);
void removeBeforeMessage(const void* owner);

} // namespace window
