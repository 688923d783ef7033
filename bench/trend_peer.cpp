// SPDX-License-Identifier: GPL-3.0-or-later
// bench_trend: the tool's window polling as bench_window does, with the trend window open beside
// it over a ring that already holds a minute or a day of readings, or without it.
//   bench_trend poll --trend none|minute|day --device PATH [the options of peer.h]
// The trend shows everything since it opened (a minute or a day before the run), drawn at its own
// pace as in the tool; the ring's old readings are filled in directly, a poll every 50 ms.

#include "bench/bench_support.h"
#include "bench/peer.h"
#include "core/trend/trend_recorder.h"
#include "window/trend/trend_window.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using window::TrendWindow;

using window::Controls;
using window::ToolApp;

namespace {

// Readings every 50 ms up to now: a slow curve with a gap now and then.
void fillBefore(trend::ReadingRing& ring, std::size_t count)
{
    const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    for (std::size_t k = 0; k < count; ++k) {
        const std::int64_t ms = now - static_cast<std::int64_t>(count - k) * 50;
        if (k % 997 == 0) {
            ring.addMissed(ms);
            continue;
        }
        trend::Sample s;
        s.ms = ms;
        s.station = 1;
        s.value[0] = static_cast<float>(30 + 5 * std::sin(static_cast<double>(k) / 5000.0));
        s.value[1] = static_cast<float>(20 + 2 * std::sin(static_cast<double>(k) / 9000.0));
        s.raw[0] = static_cast<std::uint16_t>(s.value[0] * 10);
        s.raw[1] = static_cast<std::uint16_t>(s.value[1] * 10);
        s.present = 3;
        ring.add(s);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // --trend is this program's own; the rest is the peers' command line.
    std::string trendCase = "none";
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--trend") && i + 1 < argc)
            trendCase = argv[++i];
        else
            rest.push_back(argv[i]);
    }
    if (trendCase != "none" && trendCase != "minute" && trendCase != "day") {
        std::fprintf(stderr, "bench_trend: --trend none|minute|day\n");
        return 2;
    }
    const bench::PeerArgs args =
        bench::parsePeerArgs(static_cast<int>(rest.size()), rest.data(), "bench_trend");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    bench::ToolUnderTest t(args.device, args.baud);
    if (!t.start()) {
        std::fprintf(stderr, "bench_trend: the tool did not open %s\n", args.device.c_str());
        return 1;
    }
    ToolApp& tool = t.tool();
    const Controls& ui = t.ui();

    std::unique_ptr<trend::TrendRecorder> recorder;
    std::unique_ptr<TrendWindow> window;
    if (trendCase != "none") {
        const std::size_t before = trendCase == "day" ? trend::ReadingRing::kDayAt50Ms - 1 : 60 * 20;
        recorder = std::make_unique<trend::TrendRecorder>(tool.readings());
        fillBefore(recorder->ring(), before);
        window = std::make_unique<TrendWindow>(*recorder, QDateTime::currentMSecsSinceEpoch() -
                                                              static_cast<std::int64_t>(before) * 50);
        window->setSpan(TrendWindow::Span::Everything);
        window->move(ui.frmMain->window()->frameGeometry().right() + 10, 0);
        window->show();
    }
    long redraws = 0;
    if (window)
        QObject::connect(window.get(), &TrendWindow::redrawn, [&redraws] { ++redraws; });

    bench::PollMeasurement measurement(trendCase == "none" ? "tool" : "tool+trend_" + trendCase);
    const auto polls = [&ui] { return ui.lblCounter->text().toLong(); };
    const auto answers = [&tool] { return static_cast<long>(tool.vars().RecvCount); };
    long redrawsBefore = 0;
    ui.txtTimerSet->setText(QString::number(args.intervalMs));
    ui.cmdOneM->click();
    const int warmupMs = static_cast<int>(args.warmupSeconds * 1000);
    QTimer::singleShot(warmupMs, Qt::PreciseTimer, [&] {
        redrawsBefore = redraws;
        measurement.begin(polls(), answers(), args.callgrind);
    });
    QTimer::singleShot(warmupMs + static_cast<int>(args.seconds * 1000), Qt::PreciseTimer, [&] {
        measurement.end(polls(), answers(), args.callgrind);
        ui.cmdStopOnce->click();
        QCoreApplication::quit();
    });
    QApplication::exec();
    const bool answered = measurement.report(args.intervalMs, args.baud);
    std::printf("RESULT trend case=%s samples=%zu redraws=%ld\n", trendCase.c_str(),
                recorder ? recorder->ring().size() : std::size_t(0), redraws - redrawsBefore);
    return answered && t.messagesShown() == 0 ? 0 : 1;
}
