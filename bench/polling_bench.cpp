// The cost of polling.
//   bench_polling timed --device PATH [--seconds N] [--interval MS] [--hidden]
//     "循环" at the given interval against a simulator in another process (so its CPU is not
//     counted): CPU time of this process over the polling window, and its peak resident set.
//   bench_polling million [--polls N]
//     Drives the timer's handler directly, as fast as the simulator answers, and reports the
//     resident set before and after; the window stays hidden so painting does not set the pace.

#include "bench/bench_support.h"
#include "measure/measure_handlers.h"
#include "sim/simulated_sensor.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void usage()
{
    std::fprintf(stderr, "usage: bench_polling timed --device PATH [--seconds N] [--interval MS] [--hidden]\n"
                         "       bench_polling million [--polls N]\n");
    std::exit(2);
}

int runTimed(const std::string& device, int seconds, int intervalMs, bool hidden)
{
    bench::ToolUnderTest t(device, 9600);
    if (!t.start()) {
        std::fprintf(stderr, "the tool did not open %s: %s\n", device.c_str(), qPrintable(t.lastMessage()));
        return 1;
    }
    // Hidden, the window paints nothing: the difference to a shown run is what painting costs.
    if (hidden)
        t.tool().window().hide();
    QApplication::processEvents();
    const Controls& ui = t.ui();
    ui.txtTimerSet->setText(QString::number(intervalMs));

    const long rssStart = bench::residentKb();
    const double cpuStart = bench::processCpuSeconds();
    const std::int64_t wallStart = bench::nowNanos();
    ui.cmdOneM->click();
    QTimer::singleShot(seconds * 1000, [&ui] {
        ui.cmdStopOnce->click();
        QCoreApplication::quit();
    });
    QApplication::exec();
    const double cpu = bench::processCpuSeconds() - cpuStart;
    const double wall = static_cast<double>(bench::nowNanos() - wallStart) / 1e9;

    const int polls = ui.lblCounter->text().toInt() - 1;
    const int answers = t.tool().vars().RecvCount - 1;
    std::printf("RESULT polling.cpu%s percent=%.4f cpu_s=%.3f wall_s=%.1f interval_ms=%d polls=%d answers=%d "
                "messages=%d\n",
                hidden ? ".hidden" : "", 100.0 * cpu / wall, cpu, wall, intervalMs, polls, answers,
                t.messagesShown());
    std::printf("RESULT polling.rss%s peak_kb=%ld start_kb=%ld end_kb=%ld\n", hidden ? ".hidden" : "",
                bench::peakResidentKb(), rssStart, bench::residentKb());
    return polls > 0 && answers >= polls - 1 && t.messagesShown() == 0 ? 0 : 1;
}

int runMillion(long polls)
{
    sim::SimulatedSensor sensor;
    if (!sensor.start()) {
        std::fprintf(stderr, "no pseudo-terminal for the simulated sensor\n");
        return 1;
    }
    bench::ToolUnderTest t(sensor.devicePath(), 9600);
    if (!t.start()) {
        std::fprintf(stderr, "the tool did not open %s\n", sensor.devicePath().c_str());
        return 1;
    }
    t.tool().window().hide();
    QTimer wake; // a lost answer must not stall the loop for good
    wake.start(100);

    HandlerContext& ctx = t.tool().context();
    long lost = 0;
    const auto pollOnce = [&] {
        const int before = ctx.vars.RecvCount;
        measure::onTick(ctx);
        const std::int64_t deadline = bench::nowNanos() + 1000000000LL;
        while (ctx.vars.RecvCount == before && bench::nowNanos() < deadline)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (ctx.vars.RecvCount == before)
            ++lost;
    };

    // Warm-up: the first polls fill caches and pools that stay.
    for (int k = 0; k < 10000; ++k)
        pollOnce();
    const long before = bench::residentKb();
    const std::int64_t start = bench::nowNanos();
    std::printf("TRACE polls=0 rss_kb=%ld\n", before);
    for (long k = 1; k <= polls; ++k) {
        pollOnce();
        if (k % (polls / 10 > 0 ? polls / 10 : 1) == 0) {
            std::printf("TRACE polls=%ld rss_kb=%ld\n", k, bench::residentKb());
            std::fflush(stdout);
        }
    }
    const long after = bench::residentKb();
    const double seconds = static_cast<double>(bench::nowNanos() - start) / 1e9;
    std::printf(
        "RESULT polling.growth polls=%ld growth_kb=%ld before_kb=%ld after_kb=%ld peak_kb=%ld lost=%ld "
        "seconds=%.1f messages=%d\n",
        polls, after - before, before, after, bench::peakResidentKb(), lost, seconds, t.messagesShown());
    return lost == 0 && t.messagesShown() == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        usage();
    const std::string mode = argv[1];
    std::string device;
    int seconds = 120;
    int interval = 50;
    long polls = 1000000;
    bool hidden = false;
    for (int i = 2; i < argc; i += 2) {
        if (std::string(argv[i]) == "--hidden") {
            hidden = true;
            --i;
            continue;
        }
        if (i + 1 >= argc)
            usage();
        const std::string opt = argv[i];
        if (opt == "--device")
            device = argv[i + 1];
        else if (opt == "--seconds")
            seconds = std::atoi(argv[i + 1]);
        else if (opt == "--interval")
            interval = std::atoi(argv[i + 1]);
        else if (opt == "--polls")
            polls = std::atol(argv[i + 1]);
        else
            usage();
    }
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    if (mode == "timed" && !device.empty() && seconds > 0)
        return runTimed(device, seconds, interval, hidden);
    if (mode == "million" && polls > 0)
        return runMillion(polls);
    usage();
}
