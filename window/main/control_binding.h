// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the table of the window binds its controls to the members of Controls, and the check that
// every member is bound exactly once. A control the handlers use is named after its member, so
// its name is written once: CONTROL(txtStationID), CONTROL_AT(txtsetValue, 3) for
// "txtsetValue(3)".

#include "window/main/controls.h"
#include "window/main/window_layout.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <vector>

namespace window::layout {

namespace detail {

template <typename Control> void* keep(Control*& member, QObject* control)
{
    auto* typed = qobject_cast<Control*>(control);
    if (!typed)
        return nullptr;
    member = typed;
    return &member;
}

template <auto Member> void* storeMember(window::Controls& controls, QObject* control, int /*index*/)
{
    return keep(controls.*Member, control);
}

template <auto Member> void* storeElement(window::Controls& controls, QObject* control, int index)
{
    auto& array = controls.*Member;
    if (index < 0 || static_cast<std::size_t>(index) >= array.size())
        return nullptr;
    return keep(array[static_cast<std::size_t>(index)], control);
}

} // namespace detail

// "base(index)", the name of one element of a control array; the text lives as long as the program.
const char* indexedName(const char* base, int index);

// Puts each control into its member of Controls; `controls[i]` is the object made for `table[i]`.
// Every name is used once and every member is bound by exactly one control of its class; the
// first fault, naming the control, or an empty text.
QString bindControls(const std::vector<ControlDef>& table, const std::vector<QObject*>& controls,
                     window::Controls& bound);

} // namespace window::layout

// The name of a control the handlers use, bound to the member of Controls it is named after.
#define CONTROL(member)                                                                                      \
    ::window::layout::Name(#member, {&::window::layout::detail::storeMember<&::window::Controls::member>, 0})
// The same for one element of a control array.
#define CONTROL_AT(member, index)                                                                            \
    ::window::layout::Name(::window::layout::indexedName(#member, index),                                    \
                           {&::window::layout::detail::storeElement<&::window::Controls::member>, index})
