// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/app/context_menu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace window {

ContextMenu::ContextMenu(QWidget& window) : m_menu(std::make_unique<QMenu>())
{
    m_menu->setObjectName(QStringLiteral("contextMenu"));
    // Only under this policy does the widget emit customContextMenuRequested, on which the handler
    // below depends.
    window.setContextMenuPolicy(Qt::CustomContextMenu);
    QWidget* shownOn = &window;
    connect(&window, &QWidget::customContextMenuRequested, this, [this, shownOn](const QPoint& at) {
        // Texts and check marks are brought up to date before the menu is shown, and a menu
        // without entries isn't opened.
        refresh();
        if (!m_menu->isEmpty())
            m_menu->popup(shownOn->mapToGlobal(at));
    });
}

ContextMenu::~ContextMenu() = default;

QAction* ContextMenu::addAction(Text text, std::function<void()> triggered)
{
    QAction* action = m_menu->addAction(text());
    connect(action, &QAction::triggered, this, [run = std::move(triggered)] { run(); });
    // The pointer is kept bare for refresh(), so an action must not be deleted while this object
    // can still open the menu.
    m_texts.emplace_back(action, std::move(text));
    return action;
}

void ContextMenu::addSeparator()
{
    m_menu->addSeparator();
}

void ContextMenu::beforeShow(std::function<void()> update)
{
    m_updates.push_back(std::move(update));
}

void ContextMenu::refresh()
{
    for (const auto& [action, text] : m_texts)
        action->setText(text());
    for (const auto& update : m_updates)
        update();
}

} // namespace window
