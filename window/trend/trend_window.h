// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The trend: moisture and temperature against time, each on its own axis, drawn from the ring
// reduced to one minimum and maximum per pixel column; the span's minimum, maximum and mean, the
// latest values, pause, and export as PNG and CSV.

#include "core/trend/reading_ring.h"

#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

class QChart;
class QChartView;
class QComboBox;
class QDateTimeAxis;
class QLabel;
class QLineSeries;
class QPushButton;
class QValueAxis;
namespace trend {
class TrendRecorder;
}

namespace window {

class TraceItem;

class TrendWindow : public QWidget
{
    Q_OBJECT

public:
    // The spans offered, in the order of the list.
    enum class Span
    {
        Minute,
        FiveMinutes,
        FifteenMinutes,
        Hour,
        Everything, // since the window first opened
    };

    // `openedMs`: when the trend first opened, the start of "everything".
    TrendWindow(const trend::TrendRecorder& recorder, std::int64_t openedMs);
    ~TrendWindow() override;

    void setSpan(Span span);
    Span span() const;
    void setPaused(bool paused);
    bool isPaused() const { return m_pausedAtMs >= 0; }

    // The times shown, [from, to).
    std::int64_t spanFromMs() const;
    std::int64_t spanToMs() const;

    // Draws now, whatever the redraw pace.
    void redraw();
    bool exportPng(const QString& path);
    bool exportCsv(const QString& path);

    QString statisticsText() const;
    QString latestText() const;
    // The lines drawn for a series, each a run of points without a gap.
    std::vector<std::vector<QPointF>> drawnLines(trend::Series series) const;

    // The time between redraws while readings come in: at 50 ms polls the drawing then costs
    // less than half of what the polls do (bench/trend_bench.sh).
    static constexpr int kRedrawMs = 1500;

signals:
    void redrawn();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void retranslate();
    void onAdded();
    void onRedrawTick();
    void askExportPng();
    void askExportCsv();

    const trend::TrendRecorder& m_recorder;
    std::int64_t m_openedMs;
    std::int64_t m_pausedAtMs = -1;
    bool m_dirty = true;
    QTimer m_redrawTimer;

    QComboBox* m_spanList = nullptr;
    QPushButton* m_pause = nullptr;
    QPushButton* m_exportPng = nullptr;
    QPushButton* m_exportCsv = nullptr;
    QLabel* m_latest = nullptr;
    QLabel* m_statistics = nullptr;
    QChart* m_chart = nullptr;
    QChartView* m_view = nullptr;
    QDateTimeAxis* m_timeAxis = nullptr;
    std::array<QValueAxis*, trend::kSeriesCount> m_valueAxes{};
    // The times the time axis shows: it moves on a tenth of the span at a time, so that between
    // two moves a redraw only makes the newest columns again and repaints the lines.
    std::int64_t m_axisFromMs = 0;
    std::int64_t m_axisToMs = 0;
    int m_axisSpan = -1;
    bool m_axisPaused = false;
    std::array<std::vector<trend::Summary>, trend::kSeriesCount> m_columns;
    std::int64_t m_columnsUpToMs = 0; // the newest sample's time when the columns were made
    // Per series: an empty line series for the legend and its axis, and the lines drawn.
    std::array<QLineSeries*, trend::kSeriesCount> m_legend{};
    std::array<TraceItem*, trend::kSeriesCount> m_traces{};
};

} // namespace window
