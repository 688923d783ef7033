// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main/message_box.h"

#include "core/text/translated.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace window {

namespace {

// Both ways of showing a message start alike: fill in an empty caption, run the hooks, then hand
// the message to the sink if one is installed. Without a sink, showMessage waits in the box's own
// loop, while showNotice returns and finds its box again by key. The sink, the hooks and the open
// notices are function-local statics, made at first use and shared by all callers.
MessageSink& sink()
{
    static MessageSink instance;
    return instance;
}

using BeforeMessage = std::pair<const void*, std::function<void()>>;

std::vector<BeforeMessage>& beforeMessage()
{
    static std::vector<BeforeMessage> instance;
    return instance;
}

// The boxes shown without waiting that are still up, by their key.
std::map<const void*, QPointer<QMessageBox>>& notices()
{
    // A closed box leaves its key behind with a null pointer, so finding a key does not mean that
    // a box is up.
    static std::map<const void*, QPointer<QMessageBox>> instance;
    return instance;
}

void runBeforeMessage()
{
    const std::vector<BeforeMessage> hooks = beforeMessage(); // a hook may remove itself
    // Hooks run in the order they were added; one removed by an earlier hook in this round still
    // runs, being in the copy.
    for (const BeforeMessage& finish : hooks)
        finish.second();
}

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    return icon == MessageIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon;
}

} // namespace

QString appTitle()
{
    return text::translated("Messages", "PX4719E土壤水分温度传感器工具软件");
}

void showMessage(const QString& text, const QString& shownCaption, MessageIcon icon,
                 const QString& informative)
{
    const QString caption = shownCaption.isEmpty() ? appTitle() : shownCaption;
    // Runs before the sink is looked at, so a recorder sees the same state as an operator would.
    runBeforeMessage();
    if (sink()) {
        sink()(Message{text, caption, icon, informative});
        return;
    }
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setInformativeText(informative);
    box.exec();
}

void showNotice(const void* key, const QString& text, const QString& shownCaption, MessageIcon icon,
                const QString& informative)
{
    const QString caption = shownCaption.isEmpty() ? appTitle() : shownCaption;
    runBeforeMessage();
    if (sink()) {
        sink()(Message{text, caption, icon, informative});
        return;
    }
    // A new key gets a null entry here, so the test below covers both a first notice and one
    // already closed. The reference makes the new box land in the map.
    QPointer<QMessageBox>& box = notices()[key];
    if (!box) {
        box = new QMessageBox(boxIcon(icon), caption, text, QMessageBox::Ok, QApplication::activeWindow());
        // Closing deletes the box, which also clears the QPointer kept under its key.
        box->setAttribute(Qt::WA_DeleteOnClose);
        // Modal as a box from exec() is, without its loop on the caller's stack.
        box->setWindowModality(Qt::ApplicationModal);
    }
    box->setIcon(boxIcon(icon));
    box->setWindowTitle(caption);
    box->setText(text);
    box->setInformativeText(informative);
    box->show();
}

void amendNotice(const void* key, const QString& informative)
{
    const auto found = notices().find(key);
    if (found != notices().end() && found->second)
        found->second->setInformativeText(informative);
}

void setMessageSink(MessageSink newSink)
{
    sink() = std::move(newSink);
}

void addBeforeMessage(const void* owner, std::function<void()> finish)
{
    beforeMessage().emplace_back(owner, std::move(finish));
}

void removeBeforeMessage(const void* owner)
{
    auto& hooks = beforeMessage();
    // Takes out every hook of this owner, however many it added.
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(),
                               [owner](const BeforeMessage& hook) { return hook.first == owner; }),
                hooks.end());
}

} // namespace window
