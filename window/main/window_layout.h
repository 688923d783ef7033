// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window as data: the window itself and every control on it with its kind, container, place
// and size in twips, design text and style, and for the controls the handlers use, the member of
// Controls that keeps it. The window class turns this table into widgets.

#include <vector>

class QObject;
namespace window {
struct Controls;
} // namespace window

namespace window::layout {

enum class Kind
{
    Window, // the window itself: its caption and the size of its client area
    Group,
    Label,
    TextBox,
    MultiLineBox,
    Button,
    ComboBox,
    Panel,
    BorderlessPanel,
    Image,
    Line,
    Timer,     // no place: a repeating timer
    Component, // no place: a component that no code uses
};

enum Style : unsigned
{
    Plain = 0,
    Bold = 1u << 0,
    Size9 = 1u << 1,
    Size14 = 1u << 2, // 14.25 points
    Size15 = 1u << 3,
    Size18 = 1u << 4,
    RedText = 1u << 5,
    Hidden = 1u << 6,
    Centred = 1u << 7,
    Wrap = 1u << 8,
    HalfWidthSpaces = 1u << 9, // a space as wide as half a Chinese character, as in the classic UI fonts
    Transparent = 1u << 10,    // no background of its own: the panel behind shows through
};

// Where the window keeps a control for the handlers: a member of Controls, or one element of a
// member array. CONTROL and CONTROL_AT (app/control_binding.h) make one and name the control
// after the member.
struct Binding
{
    // Puts the control into its member and gives the member's address; nullptr when the control
    // is not of the member's class or the index lies outside the member array.
    void* (*store)(window::Controls& controls, QObject* control, int index) = nullptr;
    int index = 0;
};

// A control's object name and, for a control the handlers use, its binding.
struct Name
{
    Name(const char* name) : text(name) {} // a control no handler uses
    Name(const char* name, Binding binding) : text(name), binding(binding) {}

    const char* text;
    Binding binding;
};

inline constexpr int kNoContainer = -1;

// The context the window's texts are translated in; a parameter row's caption is the register
// map's ("Registers").
inline constexpr const char* kWindowContext = "MainWindow";

struct ControlDef
{
    Kind kind;
    const char* name;
    Binding binding; // no store for a control no handler uses
    int container;   // the table index of the container; kNoContainer for the window itself
    // A line runs from (left, top) to (width, height); every other control is a box.
    int left, top, width, height;
    const char* text; // the design text; a label's, button's, group's or the window's is translated
    unsigned style;
    const char* toolTip;
    const char* context = kWindowContext; // the translations' context of the text and tooltip
};

// In creation order: the window first, a container before what it holds, and a later control
// lies above an earlier one.
const std::vector<ControlDef>& controlTable();

} // namespace window::layout
