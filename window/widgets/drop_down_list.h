// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QWheelEvent>
#include <functional>

namespace window::widgets {

// An editable drop-down list that chooses an entry only when one is chosen: from the drop-down,
// with the arrow keys while it has the focus, or by code. It can bring its entries up to date
// just before it opens.
class DropDownList : public QComboBox
{
public:
    explicit DropDownList(QWidget* parent) : QComboBox(parent)
    {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
        // QComboBox matches the typed text against its entries when editing ends (focus leaving,
        // Tab, Enter, case ignored) and its completer does the same while typing; either would
        // choose an entry the operator only typed. Typing chooses nothing.
        setCompleter(nullptr);
        QObject::disconnect(lineEdit(), SIGNAL(editingFinished()), this, nullptr);
        QObject::disconnect(lineEdit(), SIGNAL(returnPressed()), this, nullptr);
    }

    std::function<void()> beforePopup;

    void showPopup() override
    {
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }

protected:
    // A wheel turned over the list, on the way to scrolling the window, never changes the choice;
    // the wheel goes on to whatever lies beneath.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

} // namespace window::widgets
