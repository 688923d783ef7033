// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small trend of a point's raw readings: the last values as a line, and the band of the bound
// around the window's mean, so the operator sees the probe settle.

#include <QWidget>
#include <deque>
#include <optional>
#include <utility>

namespace window::assistant {

class TrendView : public QWidget
{
    Q_OBJECT

public:
    explicit TrendView(QWidget* parent = nullptr);

    void add(double value);
    void clear();
    // The band drawn around `mean`, half the bound either way; nothing: none.
    void setBand(std::optional<double> mean, double bound, bool stable);
    int count() const { return static_cast<int>(m_values.size()); }
    // The raw values at the top and the bottom of the plot, its scale, as its left edge shows
    // them; empty while there is nothing to show.
    std::optional<std::pair<double, double>> scale() const;

    QSize sizeHint() const override { return {320, 90}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::deque<double> m_values;
    std::optional<double> m_mean;
    double m_bound = 0;
    bool m_stable = false;
};

} // namespace window::assistant
