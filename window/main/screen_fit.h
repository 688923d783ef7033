// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fixed-size window on any screen at any scale: where it fits the screen's available area it is
// shown as it is; where it does not (a laptop screen at 125 %, 150 % or 200 %), it is shown inside
// a scroll area of the available area, its top-left corner on the screen, so that every control
// can be scrolled into view. The layout inside never changes.

#include <QRect>
#include <QScrollArea>
#include <memory>

class QWidget;

namespace window {

// Whether a window of this client size, with its title bar and borders, fits the area.
bool fitsOnScreen(const QSize& clientSize, const QRect& available);

// Shows `window`; returns the scroll area that now holds it, or nothing when it fitted. The scroll
// area takes the window's title, icon and window buttons; hand the window back with takeWidget()
// before the scroll area is destroyed when the window has another owner.
std::unique_ptr<QScrollArea> showFitted(QWidget& window);

} // namespace window
