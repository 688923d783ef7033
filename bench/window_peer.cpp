// SPDX-License-Identifier: GPL-3.0-or-later
// bench_window: the tool's own window as a person runs it, for the driver to measure: start-up
// from comm.set, the port opened, the window shown, and "循环" pressed with an interval, so that
// Timer2 paces the polls and the window repaints as the answers come in. Command line: peer.h.

#include "bench/bench_support.h"
#include "bench/peer.h"
#include "core/port/ms_comm.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using window::Controls;
using window::ToolApp;

namespace {

// Notes the moment Timer2 fires: its timer event comes before the tick handler runs.
class TickWatch : public QObject
{
public:
    std::int64_t takeTick()
    {
        const std::int64_t at = m_tickAt;
        m_tickAt = 0;
        return at;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            m_tickAt = bench::nowNanos();
        return QObject::eventFilter(watched, event);
    }

private:
    std::int64_t m_tickAt = 0;
};

// Splits a cycle into its parts: the tick handler (request written, widgets changed), from its end
// to the event loop delivering the answer's first notification, and from there to the answer handled.
class PhaseWatch : public QObject
{
public:
    explicit PhaseWatch(QTimer* timer)
    {
        // Connected after the tool's own tick handler, so this runs when that has returned.
        QObject::connect(timer, &QTimer::timeout, this, [this] { m_writtenAt = bench::nowNanos(); });
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PhaseWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    void cycleDone(std::int64_t tickAt, bool measuring)
    {
        const std::int64_t done = bench::nowNanos();
        if (measuring && tickAt != 0 && m_writtenAt != 0 && m_notifiedAt != 0) {
            m_toWritten.push_back(static_cast<double>(m_writtenAt - tickAt) / 1000.0);
            m_toNotified.push_back(static_cast<double>(m_notifiedAt - m_writtenAt) / 1000.0);
            m_toHandled.push_back(static_cast<double>(done - m_notifiedAt) / 1000.0);
        }
        m_writtenAt = 0;
        m_notifiedAt = 0;
    }
    void report() const
    {
        bench::printSummary("phase", bench::summarize(m_toWritten), "kind=tool part=tick_handler unit=us");
        bench::printSummary("phase", bench::summarize(m_toNotified),
                            "kind=tool part=handler_to_notified unit=us");
        bench::printSummary("phase", bench::summarize(m_toHandled),
                            "kind=tool part=notified_to_handled unit=us");
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::SockAct && m_writtenAt != 0 && m_notifiedAt == 0) {
            const auto* notifier = qobject_cast<QSocketNotifier*>(watched);
            if (notifier && notifier->type() == QSocketNotifier::Read)
                m_notifiedAt = bench::nowNanos();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::int64_t m_writtenAt = 0;
    std::int64_t m_notifiedAt = 0;
    std::vector<double> m_toWritten;
    std::vector<double> m_toNotified;
    std::vector<double> m_toHandled;
};

// Counts paint events by control (object name, or class where it has none) while counting.
class PaintCount : public QObject
{
public:
    PaintCount() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintCount() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool counting = true;

    // "RESULT paints kind=tool per=N total=... name=count ...", the counts divided by `per`.
    void report(long per) const
    {
        long total = 0;
        std::string fields;
        for (const auto& [name, count] : m_counts) {
            total += count;
            char field[160];
            std::snprintf(field, sizeof field, " %s=%.2f", name.c_str(), static_cast<double>(count) / per);
            fields += field;
        }
        std::printf("RESULT paints kind=tool per=%ld total=%.2f%s\n", per, static_cast<double>(total) / per,
                    fields.c_str());
        std::fflush(stdout);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (counting && event->type() == QEvent::Paint && watched->isWidgetType()) {
            QString name = watched->objectName();
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
                name = (watched->parent() ? watched->parent()->objectName() + QLatin1Char('/') : QString()) +
                       QLatin1String(watched->metaObject()->className());
            ++m_counts[name.toStdString()];
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::map<std::string, long> m_counts;
};

int runPoll(bench::ToolUnderTest& t, const bench::PeerArgs& args)
{
    const Controls& ui = t.ui();
    ToolApp& tool = t.tool();
    bench::PollMeasurement measurement("tool");
    TickWatch ticks;
    ui.Timer2->installEventFilter(&ticks);
    std::unique_ptr<PhaseWatch> phases;
    if (args.phases)
        phases = std::make_unique<PhaseWatch>(ui.Timer2);
    std::unique_ptr<PaintCount> paints;
    long paintPolls = 0;
    // The reading is shown when the last read-out of the answer has its new text; the answer's
    // dump and lamp follow. Every answer changes the moisture at least.
    std::int64_t readoutAt = 0;
    for (QLineEdit* readout : ui.txtValue)
        QObject::connect(readout, &QLineEdit::textChanged, [&readoutAt] { readoutAt = bench::nowNanos(); });
    // Connected after the tool's own handler, so this runs when the answer has been handled.
    QObject::connect(&tool.comm(), &port::MSComm::OnComm, [&] {
        const std::int64_t tickAt = ticks.takeTick();
        const std::int64_t now = bench::nowNanos();
        if (tickAt != 0 && readoutAt > tickAt)
            measurement.addCycle(tickAt, readoutAt);
        measurement.addHandled(tickAt, now);
        if (phases)
            phases->cycleDone(tickAt, measurement.measuring());
    });

    const auto polls = [&ui] { return ui.lblCounter->text().toLong(); };
    const auto answers = [&tool] { return static_cast<long>(tool.vars().RecvCount); };
    // The trend window beside it, fed by every answered poll, as an operator may keep it open.
    if (args.trend)
        tool.openTrend();
    ui.txtTimerSet->setText(QString::number(args.intervalMs));
    ui.cmdOneM->click();
    const int warmupMs = static_cast<int>(args.warmupSeconds * 1000);
    QTimer::singleShot(warmupMs, Qt::PreciseTimer, [&] {
        if (args.paints) {
            paints = std::make_unique<PaintCount>();
            paintPolls = -polls();
        }
        measurement.begin(polls(), answers(), args.callgrind);
    });
    QTimer::singleShot(warmupMs + static_cast<int>(args.seconds * 1000), Qt::PreciseTimer, [&] {
        measurement.end(polls(), answers(), args.callgrind);
        if (paints) {
            paints->counting = false;
            paintPolls += polls();
        }
        ui.cmdStopOnce->click();
        QCoreApplication::quit();
    });
    QApplication::exec();
    const bool answered = measurement.report(args.intervalMs, args.baud);
    if (phases)
        phases->report();
    if (paints && paintPolls > 0)
        paints->report(paintPolls);
    if (t.messagesShown() > 0)
        std::fprintf(stderr, "bench_window: %d message boxes, the last: %s\n", t.messagesShown(),
                     qPrintable(t.lastMessage()));
    return answered && t.messagesShown() == 0 ? 0 : 1;
}

// The trend window or the assistant opened for the first time, the main window shown and idle:
// from the call to the last paint of the new window (nothing more painted for 300 ms).
int runOpen(bench::ToolUnderTest& t, const bench::PeerArgs& args)
{
    ToolApp& tool = t.tool();
    QWidget* main = &tool.window();
    QDeadlineTimer settle(500);
    while (!settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    struct LastPaint : QObject
    {
        QWidget* main = nullptr;
        std::int64_t at = 0;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->window() != main->window())
                at = bench::nowNanos();
            return false;
        }
    } lastPaint;
    lastPaint.main = main;
    QCoreApplication::instance()->installEventFilter(&lastPaint);
    const std::int64_t start = bench::nowNanos();
    if (args.mode == "open-trend")
        tool.openTrend();
    else
        tool.openAssistant();
    const std::int64_t called = bench::nowNanos();
    QDeadlineTimer quiet(300);
    std::int64_t seen = 0;
    while (!quiet.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (lastPaint.at != seen) {
            seen = lastPaint.at;
            quiet.setRemainingTime(300);
        }
    }
    QCoreApplication::instance()->removeEventFilter(&lastPaint);
    std::printf("RESULT open kind=%s call_ms=%.1f painted_ms=%.1f\n", args.mode.c_str() + 5,
                static_cast<double>(called - start) / 1e6,
                seen ? static_cast<double>(seen - start) / 1e6 : -1.0);
    std::fflush(stdout);
    return seen ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::PeerArgs args = bench::parsePeerArgs(argc, argv, "bench_window");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // Start-up's paint events, from the window's construction to the end of an idle run.
    std::unique_ptr<PaintCount> startupPaints;
    if (args.paints && args.mode == "idle")
        startupPaints = std::make_unique<PaintCount>();
    bench::ToolUnderTest t(args.device, args.baud);
    if (!t.start()) {
        std::fprintf(stderr, "bench_window: the tool did not open %s: %s\n", args.device.c_str(),
                     qPrintable(t.lastMessage()));
        return 1;
    }
    if (args.mode == "idle") {
        // Under a profiler, start-up ends on its own once the window has long been painted.
        if (const int ms = qEnvironmentVariableIntValue("TR58H61_BENCH_EXIT_MS"); ms > 0)
            QTimer::singleShot(ms, [] { QCoreApplication::quit(); });
        const int status = QApplication::exec();
        if (startupPaints)
            startupPaints->report(1);
        return status;
    }
    if (args.mode.rfind("open-", 0) == 0)
        return runOpen(t, args);
    return runPoll(t, args);
}
