// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's right-click menu: the one place where what lives beside the window (the
// language, and windows of their own) is offered. The window's controls stay as they are; each
// feature adds its entries here, from the wiring in tool_app.cpp.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace window {

class ContextMenu : public QObject
{
    Q_OBJECT

public:
    // The menu opens on a right-click anywhere on `window` that no control takes for itself (the
    // text boxes keep their own edit menu).
    explicit ContextMenu(QWidget& window);
    ~ContextMenu() override;

    using Text = std::function<QString()>;
    // An entry at the end. `text` is asked each time the menu opens, so that an entry follows the
    // language chosen meanwhile. The action is the menu's; its caller may make it checkable.
    QAction* addAction(Text text, std::function<void()> triggered);
    void addSeparator();

    // Runs each time before the menu opens, after the texts are set: for a check mark, say.
    void beforeShow(std::function<void()> update);

    QMenu& menu() { return *m_menu; }

private:
    void refresh();

    std::unique_ptr<QMenu> m_menu; // a window of its own, not one of the main window's children
    std::vector<std::pair<QAction*, Text>> m_texts;
    std::vector<std::function<void()>> m_updates;
};

} // namespace window
