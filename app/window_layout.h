#pragma once
// The window as data: every control with its kind, container, place and size in twips,
// design text and style. The window class turns this table into widgets.

#include <vector>

namespace layout {

enum class Kind
{
    Group,
    Label,
    TextBox,
    MultiLineBox,
    Button,
    ComboBox,
    Panel,
    BorderlessPanel,
    Image,
    Line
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
};

struct ControlDef
{
    Kind kind;
    const char* name;
    const char* parent; // object name of the container; "frmMain" for the client area
    // A line runs from (left, top) to (width, height); every other control is a box.
    int left, top, width, height;
    const char* text;
    unsigned style;
    const char* toolTip;
};

inline constexpr int kClientWidth = 14955;
inline constexpr int kClientHeight = 11010;

// In creation order: a container precedes what it holds, and a later control lies above an earlier one.
const std::vector<ControlDef>& controlTable();

} // namespace layout
