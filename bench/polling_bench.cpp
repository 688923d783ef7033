// SPDX-License-Identifier: GPL-3.0-or-later
// Memory growth over many polls.
//   bench_polling million [--polls N]
//     Drives the timer's handler directly, as fast as the simulator answers, and reports the
//     resident set before and after; the window stays hidden so painting does not set the pace
//     (a million polls through the real timer at 50 ms would take fourteen hours).

#include "bench/bench_support.h"
#include "bench/stats.h"
#include "sim/simulated_sensor.h"
#include "window/measure/measure_handlers.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>

using window::HandlerContext;

namespace {

[[noreturn]] void usage()
{
    std::fprintf(stderr, "usage: bench_polling million [--polls N]\n");
    std::exit(2);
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
        window::measuring::onTick(ctx);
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
    if (argc < 2 || std::string(argv[1]) != "million")
        usage();
    long polls = 1000000;
    for (int i = 2; i < argc; i += 2) {
        if (i + 1 >= argc || std::string(argv[i]) != "--polls")
            usage();
        polls = std::atol(argv[i + 1]);
    }
    if (polls <= 0)
        usage();
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    return runMillion(polls);
}
