// SPDX-License-Identifier: GPL-3.0-or-later
// The station program with its fronts as a site sets them up: mbpoll over Modbus TCP and the
// command line over the RTU front reach the simulated sensors while the station polls them, and
// Prometheus' view (promtool on /metrics) and InfluxDB hold what the station published on MQTT.

#include "influxd.h"
#include "station_harness.h"

#include <QJsonArray>
#include <QStandardPaths>
#include <gtest/gtest.h>

#ifdef TR58H61_STATION_PROGRAM

using namespace stationtest;

namespace {

// The quotes are part of the result: it goes into the YAML as it is, and portOf() counts on them.
QString freeListen()
{
    return QStringLiteral("\"127.0.0.1:%1\"").arg(freePort());
}

int portOf(const QString& listen)
{
    return listen.section(QLatin1Char(':'), 1).chopped(1).toInt();
}

TEST(StationFronts, ShareTheLineAndPassTheReadingsOn)
{
    for (const char* program : {"mbpoll", "influxd", "promtool", "curl"})
        if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
            GTEST_SKIP() << program << " is not installed";
    application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto path = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
    QDir().mkpath(path("broker"));
    // The folder has to exist before Influxd is constructed, as the constructor writes
    // influxd.conf into it.
    QDir().mkpath(path("influx"));
    Broker broker(path("broker"));
    ASSERT_TRUE(broker.start());
    Subscriber subscriber(broker.port(), QStringLiteral("fronts-%1").arg(::getpid()));
    rig::Influxd influxd(path("influx"));
    ASSERT_TRUE(influxd.start());
    // Three sensors on a line configured for stations 1 to 4 leave address 4 without an answer,
    // and address 9 outside the configuration. The checks below use both.
    Sim sensors(path("a"), {"--sensors", "3"});
    ASSERT_TRUE(sensors.ok());

    const QString modbusTcp = freeListen(), rtu = freeListen(), metrics = freeListen();
    const QString config = path("station.yaml");
    // The port is filled in as %1 first; the six strings then go in together as %2 to %7, in the
    // order of the last arg(), so a percent sign in a path is not taken for a placeholder.
    writeFile(config, QStringLiteral("name: gh\nmqtt: {host: 127.0.0.1, port: %1}\nstate_directory: %2\n"
                                     "metrics: {listen: %3}\ninfluxdb: {url: \"%4\", database: farm}\n"
                                     "lines:\n  - name: bus1\n    device: %5\n    stations: \"1-4\"\n"
                                     "    interval_ms: 300\n    retries: 0\n"
                                     "    modbus_tcp: {listen: %6, max_clients: 3}\n"
                                     "    rtu_over_tcp: {listen: %7}\n")
                          .arg(broker.port())
                          .arg(path("state"), metrics, influxd.url(), path("a"), modbusTcp, rtu));
    StationProgram station;
    ASSERT_TRUE(station.start(config));
    // The program has started before its fronts listen, so its log tells when each can be reached.
    ASSERT_TRUE(station.awaitLog(QStringLiteral("RTU over TCP on"))) << station.log().toStdString();
    ASSERT_TRUE(station.awaitLog(QStringLiteral("metrics for Prometheus"))) << station.log().toStdString();
    // Until the line is open a client is told the sensor does not answer.
    ASSERT_TRUE(station.awaitLog(QStringLiteral("line bus1 open"))) << station.log().toStdString();

    // One request (-1) for two registers from address 0, with -0 making the address count from
    // zero. A Modbus exception shows in mbpoll's output.
    const auto mbpoll = [&](int unit) {
        return runProgram(QStringLiteral("mbpoll"),
                          {"-m", "tcp", "-a", QString::number(unit), "-0", "-r", "0", "-c", "2", "-1", "-p",
                           QString::number(portOf(modbusTcp)), "127.0.0.1"});
    };
    const ProgramRun read = mbpoll(2);
    EXPECT_EQ(read.exitCode, 0) << read.outText().toStdString() << read.errText().toStdString();
    EXPECT_TRUE(read.outText().contains(QStringLiteral("[0]: \t"))) << read.outText().toStdString();
    // Address 4 is configured but silent, so the gateway says that the target failed to respond;
    // address 9 below is not configured, and there the gateway has no path to it. The two are
    // different Modbus exceptions.
    const ProgramRun silent = mbpoll(4);
    EXPECT_NE(silent.exitCode, 0);
    EXPECT_TRUE((silent.outText() + silent.errText())
                    .contains(QStringLiteral("failed to respond"), Qt::CaseInsensitive))
        << (silent.outText() + silent.errText()).toStdString();
    const ProgramRun unknown = mbpoll(9);
    EXPECT_TRUE(
        (unknown.outText() + unknown.errText()).contains(QStringLiteral("Gateway path"), Qt::CaseInsensitive))
        << (unknown.outText() + unknown.errText()).toStdString();

    // The command line reaches sensor 3 through the RTU front while the station goes on with its
    // own polls, so both must take turns on one line.
    const ProgramRun poll =
        runProgram(TR58H61_CLI_PROGRAM, {"--tcp", QStringLiteral("127.0.0.1:%1").arg(portOf(rtu)),
                                         "--station", "3", "poll", "--format", "csv"});
    EXPECT_EQ(poll.exitCode, 0) << poll.errText().toStdString();
    EXPECT_TRUE(poll.outText().contains(QStringLiteral(",3,"))) << poll.outText().toStdString();

    // Readings on MQTT, and the same readings in InfluxDB, value for value.
    ASSERT_TRUE(
        waitUntil([&] { return subscriber.seqs(QStringLiteral("tr58h61/gh/bus1")).size() == 3; }, 20000));
    // The messages seen so far are copied out. Readings go on arriving, and those published later
    // are not looked for.
    std::vector<Message> published;
    // A reading's topic, such as tr58h61/gh/bus1/3, has exactly three slashes. The station's
    // status has two, and a sensor's stats and availability have four.
    for (const Message& m : subscriber.messages())
        if (m.topic.count(QLatin1Char('/')) == 3 && m.json().contains(QStringLiteral("seq")))
            published.push_back(m);
    // InfluxDB gets no seq, so a reading is found by its address and its time in milliseconds.
    std::map<std::pair<int, qint64>, QJsonArray> stored;
    QStringList columns;
    ASSERT_TRUE(waitUntil(
        [&] {
            // Columns and rows are fetched afresh on each try, as there are neither before the
            // first write.
            columns = influxd.columns(QStringLiteral("farm"));
            stored.clear();
            for (const QJsonValue& row : influxd.points(QStringLiteral("farm"))) {
                const QJsonArray values = row.toArray();
                stored[{values[columns.indexOf(QStringLiteral("address"))].toString().toInt(),
                        static_cast<qint64>(values[columns.indexOf(QStringLiteral("time"))].toDouble())}] =
                    values;
            }
            // Enough points does not yet mean the right ones; the loop below looks up each
            // published reading by its key.
            return stored.size() >= published.size();
        },
        20000));
    for (const Message& m : published) {
        SCOPED_TRACE(m.topic.toStdString() + " " + m.payload.toStdString());
        const QJsonObject o = m.json();
        // Milliseconds have to survive the parsing, since the time is half of the key: a time cut
        // to whole seconds would find no point.
        const qint64 time = QDateTime::fromString(o[QStringLiteral("time")].toString(), Qt::ISODateWithMs)
                                .toMSecsSinceEpoch();
        // Section 3 of the topic, counted from 0, is the sensor's address.
        const auto found = stored.find({m.topic.section(QLatin1Char('/'), 3).toInt(), time});
        ASSERT_NE(found, stored.end());
        // Compared without tolerance: both ways out of the station have to carry the same number.
        EXPECT_EQ(found->second[columns.indexOf(QStringLiteral("moisture"))].toDouble(),
                  o[QStringLiteral("moisture")].toDouble());
        EXPECT_EQ(found->second[columns.indexOf(QStringLiteral("temperature"))].toDouble(),
                  o[QStringLiteral("temperature")].toDouble());
        EXPECT_EQ(found->second[columns.indexOf(QStringLiteral("station"))].toString(), QStringLiteral("gh"));
        EXPECT_EQ(found->second[columns.indexOf(QStringLiteral("line"))].toString(), QStringLiteral("bus1"));
    }

    // Prometheus' text format, as promtool checks it.
    const ProgramRun scraped =
        runProgram(QStringLiteral("curl"),
                   {"-s", "-m", "10", QStringLiteral("http://127.0.0.1:%1/metrics").arg(portOf(metrics))});
    ASSERT_EQ(scraped.exitCode, 0);
    // Address 4 is left out: it has never answered and so has no moisture.
    for (int address = 1; address <= 3; ++address)
        EXPECT_TRUE(scraped.outText().contains(
            QStringLiteral("tr58h61_moisture_ratio{station=\"gh\",line=\"bus1\",address=\"%1\"} ")
                .arg(address)))
            << scraped.outText().toStdString();
    // The text ends at the space before the value, because the count of time-outs grows with each
    // poll.
    EXPECT_TRUE(scraped.outText().contains(QStringLiteral(
        "tr58h61_requests_total{station=\"gh\",line=\"bus1\",address=\"4\",outcome=\"timeout\"} ")));
    QProcess promtool;
    promtool.setProcessChannelMode(QProcess::MergedChannels);
    promtool.start(QStringLiteral("promtool"), {"check", "metrics"});
    ASSERT_TRUE(promtool.waitForStarted());
    // promtool gets the bytes exactly as curl received them. Closing the channel then tells it
    // that the input is complete.
    promtool.write(scraped.out);
    promtool.closeWriteChannel();
    ASSERT_TRUE(promtool.waitForFinished(30000));
    EXPECT_EQ(promtool.exitCode(), 0);
    EXPECT_EQ(promtool.readAll(), QByteArray());

    station.signal(SIGTERM);
    EXPECT_EQ(station.wait(), 0) << station.log().toStdString();
}

TEST(StationFronts, AReloadOpensAndClosesAFront)
{
    if (QStandardPaths::findExecutable(QStringLiteral("mbpoll")).isEmpty())
        GTEST_SKIP() << "mbpoll is not installed";
    application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto path = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
    QDir().mkpath(path("broker"));
    Broker broker(path("broker"));
    ASSERT_TRUE(broker.start());
    Sim sensors(path("a"), {"--sensors", "2"});
    ASSERT_TRUE(sensors.ok());
    const QString modbusTcp = freeListen();
    // `front` is either empty or one more key of the line, indented to match. Everything else is
    // the same in each version of the file, so a reload sees a change in this line alone.
    const auto configText = [&](const QString& front) {
        return QStringLiteral("name: gh\nmqtt: {host: 127.0.0.1, port: %1}\nstate_directory: %2\n"
                              "lines:\n  - name: bus1\n    device: %3\n    stations: \"1-2\"\n"
                              "    interval_ms: 300\n%4")
            .arg(broker.port())
            .arg(path("state"), path("a"), front);
    };
    const QString config = path("station.yaml");
    writeFile(config, configText(QString()));
    StationProgram station;
    ASSERT_TRUE(station.start(config));
    ASSERT_TRUE(station.awaitLog(QStringLiteral("line bus1 open"))) << station.log().toStdString();
    const auto mbpoll = [&] {
        // The time-out of one second (-o 1) keeps the calls that are meant to fail short.
        return runProgram(QStringLiteral("mbpoll"),
                          {"-m", "tcp", "-a", "1", "-0", "-r", "0", "-c", "2", "-1", "-o", "1", "-p",
                           QString::number(portOf(modbusTcp)), "127.0.0.1"});
    };
    // The line is already open here, so the failure comes from the missing front and not from a
    // sensor that cannot be reached yet.
    EXPECT_NE(mbpoll().exitCode, 0) << "no front before it is configured";

    // The file is written in full before the signal, since SIGHUP makes the station read it again.
    writeFile(config, configText(QStringLiteral("    modbus_tcp: {listen: %1}\n").arg(modbusTcp)));
    station.signal(SIGHUP);
    ASSERT_TRUE(station.awaitLog(QStringLiteral("Modbus TCP on"))) << station.log().toStdString();
    // The changed line was opened again.
    ASSERT_TRUE(waitUntil([&] { return station.log().count(QStringLiteral("line bus1 open")) >= 2; }, 15000))
        << station.log().toStdString();
    // Asked only after the front listens and the line has opened a second time; in between, the
    // front would report that the sensor does not answer.
    const ProgramRun read = mbpoll();
    EXPECT_EQ(read.exitCode, 0) << read.outText().toStdString() << read.errText().toStdString();

    // Back to the first text, without the front's key, so this reload has to close the port.
    writeFile(config, configText(QString()));
    station.signal(SIGHUP);
    ASSERT_TRUE(station.awaitLog(QStringLiteral("0 lines added, 1 changed"))) << station.log().toStdString();
    EXPECT_NE(mbpoll().exitCode, 0) << "the front closed with the reload";
    station.signal(SIGTERM);
    EXPECT_EQ(station.wait(), 0);
}

} // namespace

#endif
