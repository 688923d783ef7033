// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main/tool_icon.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>

namespace window {

namespace {

// The picture is drawn on a 32-unit square and scaled to the size asked for.
constexpr double kDesignSize = 32.0;

} // namespace

void paintToolIcon(QPainter& painter, int size)
{
    painter.save();
    painter.scale(size / kDesignSize, size / kDesignSize);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 80, 40));
    painter.drawRect(QRectF(0, 20, 32, 12));
    painter.setBrush(QColor(90, 90, 90));
    painter.drawRect(QRectF(13, 2, 6, 24));
    painter.setBrush(QColor(30, 120, 220));
    QPainterPath drop;
    drop.moveTo(25, 4);
    drop.cubicTo(30, 11, 30, 15, 25, 16);
    drop.cubicTo(20, 15, 20, 11, 25, 4);
    painter.drawPath(drop);
    painter.restore();
}

} // namespace window
