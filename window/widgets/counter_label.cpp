// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/counter_label.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

CounterLabel::CounterLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setAlignment(Qt::AlignCenter);
    // Every pixel is painted here: nothing behind the label needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CounterLabel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QString shown = text();
    // A disabled label's text is drawn the style's way, and anything but one line of text too.
    if (!isEnabled() || shown.isEmpty() || shown.contains(QLatin1Char('\n')) || !pixmap().isNull()) {
        painter.end();
        QLabel::paintEvent(event);
        return;
    }
    // One line centred in the box as the rectangle's layout centres it: its advance across, its
    // ascent and descent down, the baseline at the ascent.
    const QFontMetricsF metrics(font());
    const qreal left = (width() - metrics.horizontalAdvance(shown)) / 2;
    const qreal top = (height() - (metrics.ascent() + metrics.descent())) / 2;
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(QPointF(left, top + metrics.ascent()), shown);
}
