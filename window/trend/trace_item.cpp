// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/trend/trace_item.h"

#include <QChart>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

namespace window {

TraceItem::TraceItem(QChart& chart, QColor colour) : m_chart(chart), m_colour(colour)
{
    m_area = chart.plotArea();
    // The exposed part reaches paint(), which then draws only the points in it.
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
}

void TraceItem::setLines(std::vector<QPolygonF> lines, double fromMs, double toMs, double low, double high,
                         double changedFromMs)
{
    toMs = toMs > fromMs ? toMs : fromMs + 1;
    high = high > low ? high : low + 1;
    const bool sameRanges = fromMs == m_fromMs && toMs == m_toMs && low == m_low && high == m_high;
    m_lines = std::move(lines);
    m_fromMs = fromMs;
    m_toMs = toMs;
    m_low = low;
    m_high = high;
    if (!sameRanges) {
        update();
        return;
    }
    // The lines grew at the right: the strip from the first column made again, a pixel before it.
    const double x = m_area.left() + (changedFromMs - m_fromMs) * m_area.width() / (m_toMs - m_fromMs);
    update(QRectF(x - 2, m_area.top() - 2, m_area.right() - x + 4, m_area.height() + 4));
}

void TraceItem::plotAreaChanged()
{
    prepareGeometryChange();
    m_area = m_chart.plotArea();
}

QRectF TraceItem::boundingRect() const
{
    return m_area.adjusted(-2, -2, 2, 2);
}

void TraceItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    const QRectF area = m_area;
    const double sx = area.width() / (m_toMs - m_fromMs);
    const double sy = area.height() / (m_high - m_low);
    // The times of the exposed strip, and a point more on each side for the lines into it.
    const QRectF exposed = option ? option->exposedRect : area;
    const double firstMs = m_fromMs + (exposed.left() - area.left()) / sx;
    const double lastMs = m_fromMs + (exposed.right() - area.left()) / sx;
    // A one-pixel cosmetic pen: the raster engine draws it as plain lines, without stroking.
    QPen pen(m_colour, 1);
    pen.setCosmetic(true);
    // No clip: the value axis takes in every line, and the time axis every column.
    painter->save();
    painter->setPen(pen);
    QPolygonF mapped;
    const auto byTime = [](const QPointF& p, double ms) { return p.x() < ms; };
    for (const QPolygonF& line : m_lines) {
        auto begin = std::lower_bound(line.begin(), line.end(), firstMs, byTime);
        auto end = std::lower_bound(begin, line.end(), lastMs, byTime);
        if (begin != line.begin())
            --begin;
        if (end != line.end())
            ++end;
        if (begin == end)
            continue;
        mapped.resize(end - begin);
        for (qsizetype k = 0; k < mapped.size(); ++k)
            mapped[k] = QPointF(area.left() + (begin[k].x() - m_fromMs) * sx,
                                area.bottom() - (begin[k].y() - m_low) * sy);
        if (mapped.size() == 1)
            painter->drawPoint(mapped.front());
        else
            painter->drawPolyline(mapped);
    }
    painter->restore();
}

} // namespace window
