// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/assistant/trend_view.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace window::assistant {

namespace {

// Keeps the latest readings, at most this many, and paints them as a line over a coloured band
// around a mean. add(), clear() and setBand() change the stored state and ask for a repaint;
// paintEvent() takes its vertical range from scale(), which covers both the readings and the band.
// The same number fixes the horizontal spacing, so the line does not stretch while readings come
// in.
constexpr std::size_t kShown = 60;

} // namespace

TrendView::TrendView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("trend"));
    setMinimumHeight(70);
}

void TrendView::add(double value)
{
    m_values.push_back(value);
    while (m_values.size() > kShown)
        m_values.pop_front();
    update();
}

void TrendView::clear()
{
    m_values.clear();
    // The bound and the stable flag may stay, as they are used only while there is a mean.
    m_mean.reset();
    update();
}

void TrendView::setBand(std::optional<double> mean, double bound, bool stable)
{
    m_mean = mean;
    m_bound = bound;
    m_stable = stable;
    update();
}

std::optional<std::pair<double, double>> TrendView::scale() const
{
    if (m_values.empty())
        return std::nullopt;
    double low = *std::min_element(m_values.begin(), m_values.end());
    double high = *std::max_element(m_values.begin(), m_values.end());
    if (m_mean) {
        // Widened to take in the whole band: a mean of 100 with a bound of 10 needs at least 95 to
        // 105.
        low = std::min(low, *m_mean - m_bound / 2);
        high = std::max(high, *m_mean + m_bound / 2);
    }
    // A flat line still gets some height, so one unit of noise does not fill the view.
    if (high - low < 4) {
        // Readings from 50 to 51 have their middle at 50.5 and are shown from 48.5 to 52.5.
        const double middle = (high + low) / 2;
        low = middle - 2;
        high = middle + 2;
    }
    return std::make_pair(low, high);
}

void TrendView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    p.setPen(palette().mid().color());
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const auto range = scale();
    if (!range)
        return;
    // Named copies: a lambda may not capture a structured binding in C++17.
    const double low = range->first;
    const double high = range->second;
    // The scale at the left: the raw values of the top and the bottom edge.
    const QString top = QString::number(high, 'f', 1);
    const QString bottom = QString::number(low, 'f', 1);
    const QFontMetrics metrics = fontMetrics();
    const int labels = std::max(metrics.horizontalAdvance(top), metrics.horizontalAdvance(bottom)) + 6;
    const QRectF area = QRectF(rect()).adjusted(4 + labels, 4, -4, -4);
    p.setPen(palette().text().color());
    p.drawText(QRectF(4, area.top(), labels - 4, metrics.height()), Qt::AlignRight | Qt::AlignTop, top);
    p.drawText(QRectF(4, area.bottom() - metrics.height(), labels - 4, metrics.height()),
               Qt::AlignRight | Qt::AlignBottom, bottom);
    p.setPen(palette().mid().color());
    p.drawLine(area.topLeft(), area.bottomLeft());
    // Screen coordinates grow downwards, so high values are subtracted from the bottom edge. The
    // division holds because scale() returns a range at least 4 wide.
    auto y = [&](double v) { return area.bottom() - (v - low) / (high - low) * area.height(); };
    auto x = [&](std::size_t i) {
        return area.left() + area.width() * static_cast<double>(i) / (kShown - 1);
    };
    if (m_mean) {
        // Green once stable, amber until then; mostly transparent.
        const QColor band = m_stable ? QColor(0, 160, 0, 50) : QColor(230, 160, 0, 50);
        p.fillRect(QRectF(QPointF(area.left(), y(*m_mean + m_bound / 2)),
                          QPointF(area.right(), y(*m_mean - m_bound / 2))),
                   band);
    }
    QPainterPath path;
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        // Shifted so that the newest reading sits at the right edge: ten readings take places 50
        // to 59, and the line grows in from the right.
        const QPointF at(x(i + kShown - m_values.size()), y(m_values[i]));
        if (i == 0)
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette().text().color(), 1.5));
    p.drawPath(path);
}

} // namespace window::assistant
