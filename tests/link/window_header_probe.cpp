// SPDX-License-Identifier: GPL-3.0-or-later
// Built with the core's include path, this must fail: a window header is out of the core's reach.
// Built with the window's, it compiles, so the failure says what it should.
#include "window/widgets/text_box.h"

using window::widgets::TextBox;

int probeTextBoxSize()
{
    return static_cast<int>(sizeof(TextBox));
}
