// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/message_box.h"

#include "text/translated.h"

#include <QApplication>
#include <QMessageBox>

#include <algorithm>
#include <utility>
#include <vector>

namespace window {

namespace {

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

} // namespace

QString appTitle()
{
    return text::translated("Messages", "PX4719E土壤水分温度传感器工具软件");
}

void showMessage(const QString& text, const QString& shownCaption, MessageIcon icon,
                 const QString& informative)
{
    const QString caption = shownCaption.isEmpty() ? appTitle() : shownCaption;
    const std::vector<BeforeMessage> hooks = beforeMessage(); // a hook may remove itself
    for (const BeforeMessage& finish : hooks)
        finish.second();
    if (sink()) {
        sink()(Message{text, caption, icon, informative});
        return;
    }
    QMessageBox box(icon == MessageIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon, caption,
                    text, QMessageBox::Ok, QApplication::activeWindow());
    box.setInformativeText(informative);
    box.exec();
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
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(),
                               [owner](const BeforeMessage& hook) { return hook.first == owner; }),
                hooks.end());
}

} // namespace window
