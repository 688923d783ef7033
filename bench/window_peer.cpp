// bench_window: the tool's own window as a person runs it, for the driver to measure: start-up
// from comm.set, the port opened, the window shown, and "循环" pressed with an interval, so that
// Timer2 paces the polls and the window repaints as the answers come in. Command line: peer.h.

#include "app/comm_port.h"
#include "bench/bench_support.h"
#include "bench/peer.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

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

int runPoll(bench::ToolUnderTest& t, const bench::PeerArgs& args)
{
    const Controls& ui = t.ui();
    ToolApp& tool = t.tool();
    bench::PollMeasurement measurement("tool");
    TickWatch ticks;
    ui.Timer2->installEventFilter(&ticks);
    // Connected after the tool's own handler, so this runs when the answer has been handled.
    QObject::connect(&tool.comm(), &MSComm::OnComm,
                     [&] { measurement.addCycle(ticks.takeTick(), bench::nowNanos()); });

    const auto polls = [&ui] { return ui.lblCounter->text().toLong(); };
    const auto answers = [&tool] { return static_cast<long>(tool.vars().RecvCount); };
    ui.txtTimerSet->setText(QString::number(args.intervalMs));
    ui.cmdOneM->click();
    const int warmupMs = static_cast<int>(args.warmupSeconds * 1000);
    QTimer::singleShot(warmupMs, Qt::PreciseTimer,
                       [&] { measurement.begin(polls(), answers(), args.callgrind); });
    QTimer::singleShot(warmupMs + static_cast<int>(args.seconds * 1000), Qt::PreciseTimer, [&] {
        measurement.end(polls(), answers(), args.callgrind);
        ui.cmdStopOnce->click();
        QCoreApplication::quit();
    });
    QApplication::exec();
    const bool answered = measurement.report(args.intervalMs, args.baud);
    if (t.messagesShown() > 0)
        std::fprintf(stderr, "bench_window: %d message boxes, the last: %s\n", t.messagesShown(),
                     qPrintable(t.lastMessage()));
    return answered && t.messagesShown() == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::PeerArgs args = bench::parsePeerArgs(argc, argv, "bench_window");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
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
        return QApplication::exec();
    }
    return runPoll(t, args);
}
