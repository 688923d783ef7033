// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tool's picture: a probe in soil with a drop of water. The window's icon and the icons the
// package installs are all painted by this one function.

class QPainter;

namespace window {

// Paints the picture into the square (0, 0, size, size).
void paintToolIcon(QPainter& painter, int size);

} // namespace window
