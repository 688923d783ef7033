// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>

namespace window::widgets {

// A label whose run of spaces is a gap of half a Chinese character per space, as the classic UI
// fonts drew it, so that a field placed in the gap leaves the words on both sides readable.
class GapLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QString caption = text();
        const int gapStart = caption.indexOf(QLatin1Char(' '));
        int gapEnd = gapStart;
        while (gapEnd >= 0 && gapEnd < caption.size() && caption[gapEnd] == QLatin1Char(' '))
            ++gapEnd;
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QFontMetricsF metrics(font());
        const int baseline = static_cast<int>(metrics.ascent()) + 1;
        if (gapStart < 0) {
            painter.drawText(0, baseline, caption);
            return;
        }
        const QString before = caption.left(gapStart);
        const double after = metrics.horizontalAdvance(before) +
                             (gapEnd - gapStart) * metrics.horizontalAdvance(QChar(0x4E00)) / 2.0;
        painter.drawText(0, baseline, before);
        painter.drawText(QPointF(after, baseline), caption.mid(gapEnd));
    }
};

} // namespace window::widgets
