// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One series' lines drawn over a chart's plot area: polylines through the reduced columns, mapped
// from time and value to the plot at paint time. Qt Charts' own line series works out a stroked
// outline of its whole path at every change (for its shape), which at two points a pixel column
// costs many times the poll it shows; this draws the same lines with one polyline call each.

#include <QColor>
#include <QGraphicsItem>
#include <QPolygonF>
#include <vector>

class QChart;

namespace window {

class TraceItem : public QGraphicsItem
{
public:
    TraceItem(QChart& chart, QColor colour);

    // The lines in time (ms) and value, and the ranges the plot area shows. Only what lies from
    // `changedFromMs` on is painted again when the ranges stay as they were.
    void setLines(std::vector<QPolygonF> lines, double fromMs, double toMs, double low, double high,
                  double changedFromMs);
    const std::vector<QPolygonF>& lines() const { return m_lines; }
    // The plot area moved or changed its size.
    void plotAreaChanged();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QChart& m_chart;
    QColor m_colour;
    QRectF m_area;
    std::vector<QPolygonF> m_lines;
    double m_fromMs = 0, m_toMs = 1, m_low = 0, m_high = 1;
};

} // namespace window
