// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFontMetrics>
#include <QGroupBox>
#include <QPainter>

namespace window::widgets {

// A group frame drawn as the classic one: an etched border with the caption on its top line, and
// inside it the window's own grey, so that the controls on it, which paint their own background,
// match it exactly.
class FrameBox : public QGroupBox
{
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QFontMetrics metrics(font());
        const QRect border = rect().adjusted(0, metrics.height() / 2, -1, -1);
        painter.setPen(QColor(160, 160, 160));
        painter.drawRect(border.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::white);
        painter.drawRect(border.adjusted(1, 1, 0, 0));
        const QString caption = title();
        if (caption.isEmpty())
            return;
        const QRect captionBox(6, 0, metrics.horizontalAdvance(caption) + 4, metrics.height());
        painter.fillRect(captionBox, palette().window());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(captionBox, Qt::AlignCenter, caption);
    }
};

} // namespace window::widgets
