// SPDX-License-Identifier: GPL-3.0-or-later
// The line shared over Modbus TCP under load: the station's own line polling three simulated
// sensors at 9600 Bd (the line's rate emulated), three mbpoll clients looping as fast as mbpoll
// goes on the station's Modbus TCP front, and the tool's window polling station 1 at its design
// interval through the RTU-over-TCP front. Measured: the period of each station's own polls
// against its interval (the schedule kept within one request's time at the 99th percentile), every
// poll, every value mbpoll printed and every reading the window decoded right, and the clients'
// requests served.
//   bench_front [--seconds N] [--interval MS] [--clients N] [--window 0|1]

#include "bench/options.h"
#include "bench/stats.h"
#include "core/modbus/checked_master.h"
#include "sim/simulated_sensor.h"
#include "station/line.h"
#include "station/line_share.h"
#include "station/tcp_front.h"
#include "window/app/tool_app.h"
#include "window/main/controls.h"
#include "window/main/message_box.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

// Runs one station line against simulated sensors and shares it with mbpoll processes and, if
// wanted, the tool's window, through two fronts on one LineShare. The order of set-up matters: the
// line needs the sensors' device path, and the clients need the ports of fronts that already
// listen. While the event loop runs, callbacks count into main's locals; mbpoll's text is parsed
// after it ends. Polls, clients and window are judged against the same table of expected register
// values.
constexpr int kStations = 3;
constexpr int kBaud = 9600;

// Differs by station (25, 30 and 35 for stations 1 to 3), so that an answer passed on from the
// wrong station shows up as a wrong value.
double moistureOf(int station)
{
    return 20.0 + 5 * station;
}

} // namespace

int main(int argc, char** argv)
{
    int seconds = 20;
    int intervalMs = 500;
    int clients = 3;
    bool withWindow = true;
    // A setter that returns false makes parseOptions() fail. Zero is refused for seconds and
    // interval but accepted for clients, which leaves mbpoll out of the run.
    const std::vector<bench::Option> table = {
        {"--seconds", "N", [&](const char* v) { return (seconds = std::atoi(v)) > 0; }},
        {"--interval", "MS", [&](const char* v) { return (intervalMs = std::atoi(v)) > 0; }},
        {"--clients", "N", [&](const char* v) { return (clients = std::atoi(v)) >= 0; }},
        {"--window", "0|1", [&](const char* v) { return (withWindow = std::atoi(v) != 0), true; }},
    };
    if (!bench::parseOptions(argc, argv, 1, table)) {
        std::fprintf(stderr, "usage: bench_front %s\n", bench::usageOf(table).c_str());
        return 2;
    }
    // The window needs no screen of its own: it is measured by what it decodes.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while this object is built, so the variable above must be set
    // before it.
    QApplication app(argc, argv);

    sim::Options options;
    options.baud = kBaud;
    // Counted again in requestMs below, so the limit follows if this changes.
    options.turnaroundMicros = 2000;
    sim::SimulatedSensor sensors(options);
    if (!sensors.start()) {
        std::fprintf(stderr, "bench_front: %s\n", sensors.startError().c_str());
        return 1;
    }
    std::vector<sim::SensorSetup> setups;
    for (int s = 1; s <= kStations; ++s) {
        sim::SensorSetup setup;
        setup.address = static_cast<std::uint8_t>(s);
        setup.moisture = moistureOf(s);
        setups.push_back(setup);
    }
    sensors.replaceSensors(setups);
    // The raw value of register 0, taken from the simulator's own model so that the scaling of
    // moisture is not repeated here. Setups were added in address order, so station 1 is model 0.
    std::map<int, std::uint16_t> expected;
    for (int s = 1; s <= kStations; ++s)
        expected[s] = sensors.sensorModel(static_cast<std::size_t>(s - 1)).read(0);

    station::LineConfig config;
    config.name = QStringLiteral("bus1");
    config.device = QString::fromStdString(sensors.devicePath());
    config.baud = kBaud;
    config.intervalMs = intervalMs;
    for (int s = 1; s <= kStations; ++s)
        config.stations.push_back(static_cast<std::uint8_t>(s));
    station::Line line(config, 3);

    station::SharedLine shared;
    shared.name = config.name;
    // Clients' requests enter the same Line that makes the station's own polls, which is how the
    // two come to compete. The lambda holds a reference: line must be declared before share and
    // the fronts, so that it outlives them.
    shared.send = [&line](const modbus::Expectation& e, modbus::AsyncMaster::Done done) {
        line.submit(e, std::move(done));
    };
    // Addresses 1 to 3 are on this line; 0 and 4 upwards are not.
    shared.hasStation = [](std::uint8_t a) { return a >= 1 && a <= kStations; };
    station::LineShare share(shared);
    station::FrontSettings settings;
    // One place for each mbpoll started below; the window comes in through the other front.
    settings.maxClients = clients;
    station::TcpFront front(share, settings);
    if (!front.listen()) {
        std::fprintf(stderr, "bench_front: %s\n", front.error().toUtf8().constData());
        return 1;
    }

    // Built even with --window 0, but then it does not listen.
    station::FrontSettings rtuSettings;
    rtuSettings.protocol = station::FrontSettings::Protocol::RtuOverTcp;
    station::TcpFront rtuFront(share, rtuSettings);
    if (withWindow && !rtuFront.listen()) {
        std::fprintf(stderr, "bench_front: %s\n", rtuFront.error().toUtf8().constData());
        return 1;
    }

    std::map<int, std::vector<double>> periods;
    std::map<int, std::int64_t> lastPoll;
    int polls = 0, pollsWrong = 0;
    // Connected before line.start(), so that the first outcome is counted too. A failed poll still
    // marks its time, so the periods show the schedule whether or not the sensor answered.
    QObject::connect(&line, &station::Line::pollEnded, [&](const station::PollOutcome& outcome) {
        const std::int64_t now = bench::nowNanos();
        ++polls;
        // The status is tested first, so that an answer is decoded only where there is one. In an
        // RTU answer the first register starts at byte 3, after address, function code and byte
        // count.
        const auto& t = outcome.transaction;
        if (t.status != modbus::Transaction::Status::Answered ||
            modbus::registerAt(t.answer, 3) != expected[outcome.address])
            ++pollsWrong;
        // A station's first poll has nothing before it and gives no period: 40 polls give 39.
        // Nanoseconds become milliseconds, 500250000 to 500.25.
        if (lastPoll.count(outcome.address))
            periods[outcome.address].push_back(static_cast<double>(now - lastPoll[outcome.address]) / 1e6);
        lastPoll[outcome.address] = now;
    });
    line.start();

    // The window as a technician runs it over the network: --tcp to the RTU front, "循环" pressed.
    int windowReadings = 0, windowWrong = 0, windowMessages = 0;
    // Declared before tool, so that the folder is removed after the ToolApp using it is gone.
    QTemporaryDir windowFolder;
    std::unique_ptr<window::ToolApp> tool;
    if (withWindow) {
        // Messages are counted because a single one fails the run, see windowRight.
        window::setMessageSink([&](const window::Message&) { ++windowMessages; });
        tool = std::make_unique<window::ToolApp>(windowFolder.path());
        tool->portContext().useRememberedNetworkLine = false;
        tool->portContext().tellNoPortChosen = false;
        tool->portContext().startNetworkLine = port::HostPort{QStringLiteral("127.0.0.1"), rtuFront.port()};
        // Connected before the start and the click, so that no early reading is missed. A reading
        // without registers counts as wrong.
        QObject::connect(&tool->readings(), &measure::ReadingFeed::readingDecoded,
                         [&](const measure::Reading& reading) {
                             ++windowReadings;
                             if (reading.registers.empty() || reading.registers[0] != expected[1])
                                 ++windowWrong;
                         });
        tool->start();
        tool->controls().cmdOneM->click();
    }

    std::vector<std::unique_ptr<QProcess>> mbpolls;
    for (int c = 0; c < clients; ++c) {
        // Each client reads register 0 of stations 1 to 3 in turn. With -0 mbpoll numbers
        // registers from 0, so -r 0 is the register held in expected.
        auto p = std::make_unique<QProcess>();
        // Line-buffered, so that what mbpoll printed before it is stopped is all there.
        p->start(QStringLiteral("stdbuf"),
                 {"-oL", "mbpoll", "-m", "tcp", "-a", QStringLiteral("1:%1").arg(kStations), "-0", "-r", "0",
                  "-c", "1", "-l", "11", "-o", "2", "-p", QString::number(front.port()), "127.0.0.1"});
        mbpolls.push_back(std::move(p));
    }
    // The time runs from here, with no warm-up taken off.
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    if (tool)
        tool->controls().cmdStopOnce->click();

    // mbpoll's output: "-- Polling slave N..." then "[0]: \tVALUE" for each reading.
    int values = 0, valuesWrong = 0, clientErrors = 0;
    for (auto& p : mbpolls) {
        // stdbuf replaces itself with the program it starts, so the signal reaches mbpoll itself.
        // The wait lets the last output arrive before it is read.
        p->terminate();
        p->waitForFinished(5000);
        // The station of the latest "Polling slave" line; the values after it belong to that
        // station until the next such line.
        int slave = 0;
        // Standard error goes after all of standard output, so that its lines cannot come between
        // a heading and its value.
        const QStringList out = QString::fromUtf8(p->readAllStandardOutput() + p->readAllStandardError())
                                    .split(QLatin1Char('\n'));
        static const QRegularExpression polling(QStringLiteral("^-- Polling slave (\\d+)"));
        static const QRegularExpression value(QStringLiteral("^\\[0\\]:\\s+(-?\\d+)"));
        for (const QString& text : out) {
            if (const auto m = polling.match(text); m.hasMatch()) {
                slave = m.captured(1).toInt();
            } else if (const auto v = value.match(text); v.hasMatch()) {
                ++values;
                // The cast brings a signed print back to the register's 16 bits: -1 and 65535 both
                // become 65535.
                if (static_cast<std::uint16_t>(v.captured(1).toInt()) != expected[slave])
                    ++valuesWrong;
            } else if (text.contains(QStringLiteral("failed"), Qt::CaseInsensitive) ||
                       text.contains(QStringLiteral("error"), Qt::CaseInsensitive)) {
                // Failures are known by their wording alone; other lines, such as mbpoll's banner,
                // are passed over.
                ++clientErrors;
            }
        }
    }

    // One transaction on the line: a two-register read and its answer, the sensor's turnaround and
    // the silence before the next frame.
    const double requestMs =
        static_cast<double>(modbus::CheckedMaster::wireTime(8 + 9, kBaud).count() +
                            modbus::CheckedMaster::frameSilence(kBaud).count() + options.turnaroundMicros) /
        1000.0;
    // Pools the stations, with early and late alike: at an interval of 500 ms, periods of 497 and
    // 503 both add 3.
    std::vector<double> deviations;
    for (const auto& [station, samples] : periods) {
        const bench::Summary s = bench::summarize(samples);
        bench::printSummary("front_poll_period_ms", s, "station=" + std::to_string(station));
        for (double p : samples)
            deviations.push_back(std::abs(p - intervalMs));
    }
    const bench::Summary d = bench::summarize(deviations);
    // "within" is for the reader of the results: a "no" here does not change the exit status.
    bench::printSummary("front_poll_deviation_ms", d,
                        "request_ms=" + std::to_string(requestMs) +
                            " within=" + (d.p99 <= requestMs ? "yes" : "no"));
    bench::printResult("front_clients",
                       "seconds=" + std::to_string(seconds) + " clients=" + std::to_string(clients) +
                           " forwarded=" + std::to_string(front.counts().forwarded) + " values=" +
                           std::to_string(values) + " values_wrong=" + std::to_string(valuesWrong) +
                           " client_errors=" + std::to_string(clientErrors) +
                           " polls=" + std::to_string(polls) + " polls_wrong=" + std::to_string(pollsWrong) +
                           " cut_off=" + std::to_string(front.counts().cutOff));
    if (withWindow)
        bench::printResult("front_window", "readings=" + std::to_string(windowReadings) +
                                               " readings_wrong=" + std::to_string(windowWrong) +
                                               " messages=" + std::to_string(windowMessages) +
                                               " forwarded=" + std::to_string(rtuFront.counts().forwarded));
    // At least one reading is required, since a window that decoded nothing would also have none
    // wrong.
    const bool windowRight = !withWindow || (windowReadings > 0 && windowWrong == 0 && windowMessages == 0);
    return pollsWrong == 0 && valuesWrong == 0 && clientErrors == 0 && windowRight ? 0 : 1;
}
