// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/trend/trend_window.h"

#include "core/measure/poll_logic.h"
#include "core/trend/columns.h"
#include "core/trend/span_export.h"
#include "core/trend/time_axis.h"
#include "core/trend/trend_recorder.h"
#include "window/main/file_choice.h"
#include "window/main/message_box.h"
#include "window/trend/trace_item.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

using trend::Series;

namespace window {

namespace {

// Keeps a chart, two text labels and two exports in step with a ring of readings. A new reading
// only sets a dirty flag; a timer that runs while the window is shown turns it into a redraw, and
// a change of span or pause redraws at once. A redraw decides whether the time axis must move,
// brings the column summaries up to date, makes lines of them, fits the value axes and hands the
// lines to the traces. The statistics and the CSV take their times from spanFromMs() and
// spanToMs(), which follow the chosen list entry and the pause.
constexpr std::int64_t kMinuteMs = 60 * 1000;

// Indexed by the list's current index, so the order must match Span; 0 marks the span without a
// fixed length.
const std::int64_t kSpanMs[] = {kMinuteMs, 5 * kMinuteMs, 15 * kMinuteMs, 60 * kMinuteMs, 0};

const QColor kColours[trend::kSeriesCount] = {QColor(0x1f, 0x6f, 0xc0), QColor(0xc8, 0x3a, 0x2a)};

QString number(double value)
{
    return QString::number(value, 'f', 1);
}

// An axis range around [low, high] with a little room, never narrower than `least`.
std::pair<double, double> roomy(double low, double high, double least)
{
    // Readings from 10 to 20 with `least` 2 give 15 ± 5.5, so 9.5 to 20.5; a flat line at 12 gives
    // 11 to 13 instead of an empty range.
    const double middle = (low + high) / 2;
    const double half = std::max((high - low) / 2 * 1.1, least / 2);
    return {middle - half, middle + half};
}

} // namespace

TrendWindow::TrendWindow(const trend::TrendRecorder& recorder, std::int64_t openedMs)
    : m_recorder(recorder), m_openedMs(openedMs)
{
    setObjectName(QStringLiteral("trendWindow"));
    m_spanList = new QComboBox(this);
    m_spanList->setObjectName(QStringLiteral("trendSpan"));
    // Five empty entries hold the places; retranslate() fills in their texts by index.
    m_spanList->addItems(QStringList(5, QString()));
    // Each span whole in either language, also after a switch while the window is open.
    m_spanList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_pause = new QPushButton(this);
    m_pause->setObjectName(QStringLiteral("trendPause"));
    m_pause->setCheckable(true);
    auto* png = new QPushButton(this);
    png->setObjectName(QStringLiteral("trendExportPng"));
    m_exportPng = png;
    auto* csv = new QPushButton(this);
    csv->setObjectName(QStringLiteral("trendExportCsv"));
    m_exportCsv = csv;
    m_latest = new QLabel(this);
    m_latest->setObjectName(QStringLiteral("trendLatest"));
    m_latest->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_statistics = new QLabel(this);
    m_statistics->setObjectName(QStringLiteral("trendStatistics"));

    m_chart = new QChart();
    m_chart->legend()->setAlignment(Qt::AlignTop);
    m_timeAxis = new QDateTimeAxis(m_chart);
    m_timeAxis->setFormat(QStringLiteral("HH:mm:ss"));
    // Format and tick count are only starting values: redraw() sets both whenever it lays out the
    // time axis.
    m_timeAxis->setTickCount(7);
    m_chart->addAxis(m_timeAxis, Qt::AlignBottom);
    for (int s = 0; s < trend::kSeriesCount; ++s) {
        auto* axis = new QValueAxis(m_chart);
        axis->setLabelFormat(QStringLiteral("%.1f"));
        axis->setLinePenColor(kColours[s]);
        axis->setLabelsColor(kColours[s]);
        m_chart->addAxis(axis, s == 0 ? Qt::AlignLeft : Qt::AlignRight);
        m_valueAxes[static_cast<std::size_t>(s)] = axis;
        auto* legend = new QLineSeries(m_chart);
        legend->setPen(QPen(kColours[s], 1));
        m_chart->addSeries(legend);
        legend->attachAxis(m_timeAxis);
        legend->attachAxis(axis);
        m_legend[static_cast<std::size_t>(s)] = legend;
    }
    // The chart has a scene only once a view holds it, and the traces are added to that scene:
    // hence a second loop after this line.
    m_view = new QChartView(m_chart, this);
    for (int s = 0; s < trend::kSeriesCount; ++s) {
        auto* trace = new TraceItem(*m_chart, kColours[s]);
        trace->setZValue(10);
        m_chart->scene()->addItem(trace);
        m_traces[static_cast<std::size_t>(s)] = trace;
        // A resize moves the plot area without any new reading, so the trace is told at once and
        // does not wait for a redraw.
        connect(m_chart, &QChart::plotAreaChanged, this, [trace] { trace->plotAreaChanged(); });
    }
    m_view->setObjectName(QStringLiteral("trendChart"));
    m_view->setMinimumSize(640, 360);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_spanList);
    bar->addWidget(m_pause);
    bar->addWidget(png);
    bar->addWidget(csv);
    bar->addStretch(1);
    bar->addWidget(m_latest);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_statistics);

    connect(m_spanList, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        m_dirty = true;
        redraw();
    });
    connect(m_pause, &QPushButton::toggled, this, &TrendWindow::setPaused);
    connect(png, &QPushButton::clicked, this, &TrendWindow::askExportPng);
    connect(csv, &QPushButton::clicked, this, &TrendWindow::askExportCsv);
    connect(&recorder, &trend::TrendRecorder::added, this, &TrendWindow::onAdded);
    // Readings come at up to twenty a second; the drawing follows at a steady pace of its own.
    m_redrawTimer.setInterval(kRedrawMs);
    connect(&m_redrawTimer, &QTimer::timeout, this, &TrendWindow::onRedrawTick);
    // Changing the index runs redraw() through the connection above, so the axes, traces and
    // labels must all exist by now.
    m_spanList->setCurrentIndex(static_cast<int>(Span::FiveMinutes));
    retranslate();
    resize(900, 520);
}

// Sets every text that depends on the language, at construction and after each switch. The two
// labels with readings are built again from the ring, by the same methods redraw() uses.
void TrendWindow::retranslate()
{
    setWindowTitle(tr("趋势图"));
    const QString spans[] = {tr("最近1分钟"), tr("最近5分钟"), tr("最近15分钟"), tr("最近60分钟"),
                             tr("打开以来全部")};
    // Texts are replaced in place: the chosen index stays, so no redraw is set off.
    for (int k = 0; k < 5; ++k)
        m_spanList->setItemText(k, spans[k]);
    m_pause->setText(isPaused() ? tr("继续") : tr("暂停"));
    m_exportPng->setText(tr("导出图片…"));
    m_exportCsv->setText(tr("导出CSV…"));
    const QString titles[trend::kSeriesCount] = {tr("水分 (%)"), tr("温度 (℃)")};
    for (int s = 0; s < trend::kSeriesCount; ++s) {
        m_valueAxes[static_cast<std::size_t>(s)]->setTitleText(titles[s]);
        m_legend[static_cast<std::size_t>(s)]->setName(titles[s]);
    }
    m_statistics->setText(statisticsText());
    m_latest->setText(latestText());
}

void TrendWindow::changeEvent(QEvent* event)
{
    // The language chosen from the main window's menu reaches every window.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

TrendWindow::~TrendWindow() = default;

// Goes through the list, whose index is the only record of the span; a different index redraws by
// its signal, the same one does nothing.
void TrendWindow::setSpan(Span span)
{
    m_spanList->setCurrentIndex(static_cast<int>(span));
}

TrendWindow::Span TrendWindow::span() const
{
    return static_cast<Span>(m_spanList->currentIndex());
}

// Reached both from the button's toggle and from code. The state lives in m_pausedAtMs, and the
// button is only brought into line with it.
void TrendWindow::setPaused(bool paused)
{
    if (paused == isPaused())
        return;
    // The moment of pausing becomes the fixed end of the span; -1 means running, which is what
    // isPaused() tests.
    m_pausedAtMs = paused ? QDateTime::currentMSecsSinceEpoch() : -1;
    {
        // When code pauses the trend, checking the button would emit toggled and call this method
        // again.
        const QSignalBlocker quiet(m_pause);
        m_pause->setChecked(paused);
    }
    m_pause->setText(paused ? tr("继续") : tr("暂停"));
    m_dirty = true;
    redraw();
}

// The end is exclusive: one millisecond past the present lets in a reading stamped with the
// current time. While paused it is the moment of pausing itself.
std::int64_t TrendWindow::spanToMs() const
{
    return isPaused() ? m_pausedAtMs : QDateTime::currentMSecsSinceEpoch() + 1;
}

std::int64_t TrendWindow::spanFromMs() const
{
    const std::int64_t length = kSpanMs[m_spanList->currentIndex()];
    // With five minutes chosen at time 1000000, the end is 1000001 and the start 700001. For
    // everything, the start is kept at least 1 ms before the end, even if the clock was set back
    // past the opening.
    return length == 0 ? std::min(m_openedMs, spanToMs() - 1) : spanToMs() - length;
}

// Runs for each reading, so it only leaves a mark; several readings between two ticks cost one
// redraw.
void TrendWindow::onAdded()
{
    m_dirty = true;
}

void TrendWindow::onRedrawTick()
{
    // A paused trend stays as it is; the readings still go into the ring.
    if (m_dirty && !isPaused())
        redraw();
}

void TrendWindow::showEvent(QShowEvent* event)
{
    // The timer stood still while the window was hidden, so the drawing may be old: it is renewed
    // now instead of up to kRedrawMs later.
    QWidget::showEvent(event);
    m_dirty = true;
    redraw();
    m_redrawTimer.start();
}

void TrendWindow::hideEvent(QHideEvent* event)
{
    // Closed, it costs nothing: the ring goes on filling, the drawing waits.
    m_redrawTimer.stop();
    QWidget::hideEvent(event);
}

void TrendWindow::redraw()
{
    m_dirty = false;
    const trend::ReadingRing& ring = m_recorder.ring();
    const std::int64_t now = spanToMs();
    const std::int64_t length = kSpanMs[m_spanList->currentIndex()];
    // One column per pixel of the plot's width, with a floor of 50 for a plot that is very narrow
    // or not laid out yet.
    const int columns = std::max(50, static_cast<int>(m_chart->plotArea().width()));
    // Kept columns fit only the axis and width they were made for: a passed end, another span, a
    // pause or resume, or another width discards them. The first redraw always lands here, as
    // m_axisSpan starts at -1.
    const bool newAxis = now > m_axisToMs || m_axisSpan != m_spanList->currentIndex() ||
                         m_axisPaused != isPaused() || static_cast<int>(m_columns[0].size()) != columns;
    if (newAxis) {
        // A paused trend gets no new readings to grow into, so its axis needs no room ahead.
        std::int64_t to = now;
        if (!isPaused()) {
            // A tenth of the span ahead, so that the lines grow to the right for a while.
            const std::int64_t shown =
                length == 0 ? std::max<std::int64_t>(now - m_openedMs, kMinuteMs) : length;
            // Five minutes get 30 seconds of room. Everything gets two minutes after 20 minutes,
            // and six seconds during the first minute, when `shown` is held at one minute.
            to = now + shown / 10;
        }
        // The ticks on round times of the clock, the span as long as it says.
        const std::int64_t from = length == 0 ? std::min(m_openedMs, now - 1) : to - length;
        // The offset from UTC, turned from seconds into milliseconds, makes the ticks round in
        // local time: 28800000 for UTC+8.
        const trend::TimeAxis axis = trend::roundTimeAxis(
            from, to, QDateTime::fromMSecsSinceEpoch(now).offsetFromUtc() * std::int64_t(1000), 8, length);
        // The returned range counts from here on, not `from` and `to`: columns, lines and axis
        // must all share the same ends.
        m_axisFromMs = axis.fromMs;
        m_axisToMs = axis.toMs;
        m_timeAxis->setTickCount(axis.tickCount);
        m_timeAxis->setFormat(axis.stepMs < kMinuteMs ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
        m_axisSpan = m_spanList->currentIndex();
        m_axisPaused = isPaused();
        m_timeAxis->setRange(QDateTime::fromMSecsSinceEpoch(m_axisFromMs),
                             QDateTime::fromMSecsSinceEpoch(m_axisToMs));
    }
    // The ring's times never go back (a poll that got no answer, entered when the next one goes
    // out, takes the time of the newest reading if that is later): every column before the one of
    // the newest sample at the last redraw stays as it was.
    const int first =
        newAxis ? 0 : std::max(0, trend::columnAt(m_axisFromMs, m_axisToMs, columns, m_columnsUpToMs));
    for (int s = 0; s < trend::kSeriesCount; ++s) {
        const Series series = static_cast<Series>(s);
        auto& reduced = m_columns[static_cast<std::size_t>(s)];
        reduced.resize(static_cast<std::size_t>(columns));
        // Columns before `first` keep their summaries from the last redraw; only the rest are made
        // from the ring again.
        trend::reduceColumnsFrom(ring, series, m_axisFromMs, m_axisToMs, reduced, first);
        const auto paths = trend::columnPaths(reduced, m_axisFromMs, m_axisToMs);
        // Takes in the kept columns as well as the new ones, since the value axis must hold every
        // line drawn.
        trend::Summary all;
        for (const trend::Summary& column : reduced)
            all.add(column);
        std::vector<QPolygonF> lines;
        lines.reserve(paths.size());
        for (const trend::Path& path : paths) {
            QPolygonF points;
            points.reserve(static_cast<qsizetype>(path.size()));
            for (const trend::Point& p : path)
                points.append(QPointF(p.ms, p.value));
            lines.push_back(std::move(points));
        }
        // Series 0 is moisture, at least 2 wide; temperature is at least 1 wide. Without readings
        // they fall back to 0 to 100 and 0 to 40.
        const auto range = all.count > 0 ? roomy(all.min, all.max, s == 0 ? 2.0 : 1.0)
                                         : (s == 0 ? std::make_pair(0.0, 100.0) : std::make_pair(0.0, 40.0));
        QValueAxis* axis = m_valueAxes[static_cast<std::size_t>(s)];
        // A new range lays out the axis and its labels again: only when the lines need it.
        // Lines that keep climbing get room for a while: a quarter of the range more each way.
        // Shrunk only when the lines have come to take a small part of it: nice numbers round
        // the room out, and a range that flips between two sizes would be laid out every time.
        if (range.first < axis->min() || range.second > axis->max() ||
            (range.second - range.first) < (axis->max() - axis->min()) / 6) {
            // Lines that need 40 to 60 get 5 more each way, 35 to 65 before rounding. At that
            // width of 30 the axis shrinks only once they need less than 5.
            const double room = (range.second - range.first) / 4;
            axis->setRange(range.first - room, range.second + room);
            axis->applyNiceNumbers();
        }
        // The time at the left edge of the first remade column: on an axis from 0 to 330000 with
        // 660 columns, column 600 starts at 300000. After a new axis it is the axis start.
        const double changedFrom = static_cast<double>(m_axisFromMs) +
                                   static_cast<double>(m_axisToMs - m_axisFromMs) * first / columns;
        // The limits are read back from the axis, because applyNiceNumbers() may have moved them.
        m_traces[static_cast<std::size_t>(s)]->setLines(std::move(lines), static_cast<double>(m_axisFromMs),
                                                        static_cast<double>(m_axisToMs), axis->min(),
                                                        axis->max(), changedFrom);
    }
    // The newest sample's column can still receive more samples, so the next redraw starts again
    // at that column. With an empty ring it starts at the left end.
    m_columnsUpToMs = ring.latest() ? ring.latest()->ms : m_axisFromMs;
    m_statistics->setText(statisticsText());
    m_latest->setText(latestText());
    emit redrawn();
}

// Summarised from the ring over the exact span, not from the columns, whose axis reaches further
// ahead while running.
QString TrendWindow::statisticsText() const
{
    const trend::ReadingRing& ring = m_recorder.ring();
    const std::int64_t from = spanFromMs(), to = spanToMs();
    const QString names[trend::kSeriesCount] = {tr("水分"), tr("温度")};
    const QString units[trend::kSeriesCount] = {QStringLiteral("%"), QStringLiteral("℃")};
    QStringList parts;
    for (int s = 0; s < trend::kSeriesCount; ++s) {
        const trend::Summary summary = ring.summarizeTimes(static_cast<Series>(s), from, to);
        // No mean means no value of this series in the span; minimum and maximum are used only
        // when there is one.
        if (const auto mean = summary.mean())
            parts << tr("%1 最小 %2 最大 %3 平均 %4 %5")
                         .arg(names[s], number(summary.min), number(summary.max), number(*mean), units[s]);
        else
            parts << tr("%1 无读数").arg(names[s]);
    }
    return parts.join(QStringLiteral("    "));
}

QString TrendWindow::latestText() const
{
    const trend::ReadingRing& ring = m_recorder.ring();
    if (ring.size() == 0)
        return tr("尚无读数");
    const trend::Sample& last = ring.at(ring.size() - 1);
    // A sample without any value stands for a poll that got no answer; one with a single series
    // shows just that one.
    if (last.present == 0)
        return tr("最新一次轮询无应答");
    QStringList parts;
    if (last.has(Series::Moisture))
        parts << tr("水分 %1 %").arg(measure::channelText(0, last.raw[0]).value_or(QString()));
    if (last.has(Series::Temperature))
        parts << tr("温度 %1 ℃").arg(measure::channelText(1, last.raw[1]).value_or(QString()));
    return parts.join(QStringLiteral("  "));
}

// Copies what the last redraw handed to the trace, x in milliseconds and y in the series' unit; it
// does not redraw first.
std::vector<std::vector<QPointF>> TrendWindow::drawnLines(Series series) const
{
    std::vector<std::vector<QPointF>> out;
    for (const QPolygonF& line : m_traces[static_cast<std::size_t>(series)]->lines())
        out.emplace_back(line.begin(), line.end());
    return out;
}

// Redraws first, so the picture is current between two ticks too, or shows the paused span. Only
// the chart is grabbed, not the buttons or labels around it.
bool TrendWindow::exportPng(const QString& path)
{
    redraw();
    return m_view->grab().save(path, "PNG");
}

bool TrendWindow::exportCsv(const QString& path)
{
    // The target is replaced only by commit(), so a failed export leaves an existing file as it
    // was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(trend::spanCsv(m_recorder.ring(), spanFromMs(), spanToMs()).toUtf8());
    // Also false when the write above failed, which is why its result is not looked at there.
    return file.commit();
}

void TrendWindow::askExportPng()
{
    const QString path = chooseFileToWrite(
        this, FileQuestion{tr("导出图片"), QStringLiteral("trend.png"), tr("PNG 图片 (*.png)"), false});
    // An empty path ends the export without a message; only a failed write is reported.
    if (!path.isEmpty() && !exportPng(path))
        showMessage(tr("无法写入 %1").arg(QDir::toNativeSeparators(path)));
}

void TrendWindow::askExportCsv()
{
    const QString path = chooseFileToWrite(
        this, FileQuestion{tr("导出CSV"), QStringLiteral("trend.csv"), tr("CSV 文件 (*.csv)"), false});
    if (!path.isEmpty() && !exportCsv(path))
        showMessage(tr("无法写入 %1").arg(QDir::toNativeSeparators(path)));
}

} // namespace window
