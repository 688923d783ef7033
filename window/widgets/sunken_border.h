// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QPainter;
class QRect;

namespace window::widgets {

// The two-pixel sunken border along the inside edge of `box`, as the classic text boxes drew it:
// dark above and to the left, light below and to the right. Flat and without anti-aliasing, it
// costs a fraction of the style's rounded frame.
void paintSunkenBorder(QPainter& painter, const QRect& box);

} // namespace window::widgets
