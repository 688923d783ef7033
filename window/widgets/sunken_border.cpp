// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/widgets/sunken_border.h"

#include <QColor>
#include <QPainter>
#include <QRect>

namespace window::widgets {

void paintSunkenBorder(QPainter& painter, const QRect& box)
{
    // Solid one-pixel rectangles: the cheapest thing a raster painter draws.
    const int x = box.x();
    const int y = box.y();
    const int w = box.width();
    const int h = box.height();
    const QColor outerShadow(160, 160, 160);
    const QColor innerShadow(64, 64, 64);
    const QColor innerLight(224, 224, 224);
    const QColor outerLight(255, 255, 255);
    painter.fillRect(x, y, w - 1, 1, outerShadow);
    painter.fillRect(x, y + 1, 1, h - 2, outerShadow);
    painter.fillRect(x + 1, y + 1, w - 3, 1, innerShadow);
    painter.fillRect(x + 1, y + 2, 1, h - 4, innerShadow);
    painter.fillRect(x + 1, y + h - 2, w - 2, 1, innerLight);
    painter.fillRect(x + w - 2, y + 1, 1, h - 3, innerLight);
    painter.fillRect(x, y + h - 1, w, 1, outerLight);
    painter.fillRect(x + w - 1, y, 1, h - 1, outerLight);
}

} // namespace window::widgets
