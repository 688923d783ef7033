// SPDX-License-Identifier: GPL-3.0-or-later
// The station program as a site runs it: simulated sensors on two lines, a Mosquitto of the
// test's own and a subscriber on every topic. What Home Assistant is told, each reading's seq
// across a broker that goes away, restarts, and a station killed meanwhile, the last will, a
// reload that adds a line, an adapter pulled and plugged back, and the counters against the
// faults the simulator was given.

#include "cli/cli_processes.h"
#include "station_harness.h"

#include <QFileInfo>
#include <QJsonArray>
#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sys/stat.h>

#ifdef TR58H61_STATION_PROGRAM

using namespace stationtest;

namespace {

class StationService : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { application(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir().mkpath(path("broker"));
        m_broker = std::make_unique<Broker>(path("broker"));
        ASSERT_TRUE(m_broker->start()) << "Mosquitto did not start";
        m_subscriber =
            std::make_unique<Subscriber>(m_broker->port(), QStringLiteral("sub-%1").arg(::getpid()));
        // The subscriber's session is in place before anything is published.
        ASSERT_TRUE(waitUntil([&] { return brokerLogHas("sub-"); }, 10000));
    }

    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    bool brokerLogHas(const char* text) const
    {
        QFile log(m_dir.filePath(QStringLiteral("broker/mosquitto.log")));
        return log.open(QIODevice::ReadOnly) && log.readAll().contains(text);
    }

    // The file with the test's broker and state folder around `lines` (YAML of the lines list).
    // `mqtt`: more keys of the mqtt section, indented.
    QString writeConfig(const QString& lines, const QString& extra = QString(),
                        const QString& mqtt = QString())
    {
        const QString file = path("station.yaml");
        writeFile(file, QStringLiteral("name: gh\nmqtt:\n  host: 127.0.0.1\n  port: %1\n  keepalive_s: 5\n%5"
                                       "state_directory: %2\nstats_interval_s: 1\nlines:\n%3%4")
                            .arg(m_broker->port())
                            .arg(path("state"), lines, extra, mqtt));
        return file;
    }
    static QString line(const char* name, const QString& device, const char* stations, int intervalMs = 200,
                        const char* more = "")
    {
        return QStringLiteral("  - name: %1\n    device: %2\n    stations: \"%3\"\n    interval_ms: %4\n%5")
            .arg(QLatin1String(name), device, QLatin1String(stations))
            .arg(intervalMs)
            .arg(QLatin1String(more));
    }

    // The highest seq the subscriber saw on each topic under `prefix`.
    std::map<QString, int> highest(const QString& prefix)
    {
        std::map<QString, int> top;
        for (const auto& [topic, seqs] : m_subscriber->seqs(prefix))
            top[topic] = *std::max_element(seqs.begin(), seqs.end());
        return top;
    }

    // Every topic's seqs came in order from 1, none left out: each is at most one above the
    // highest before it (a repeat is a reading sent again, allowed at QoS 1), and each reading
    // sent again carries what it carried the first time.
    void expectEverySeqInOrder(const QString& prefix, int atLeast)
    {
        std::map<QString, std::map<int, QByteArray>> payloads;
        for (const Message& m : m_subscriber->messages()) {
            const QJsonObject o = m.json();
            if (!m.topic.startsWith(prefix) || !o.contains(QStringLiteral("seq")))
                continue;
            const int seq = o[QStringLiteral("seq")].toInt();
            auto& seen = payloads[m.topic];
            if (seen.count(seq)) {
                EXPECT_EQ(seen[seq], m.payload) << "a reading sent again changed: " << m.topic.toStdString();
            }
            seen[seq] = m.payload;
        }
        for (const auto& [topic, seqs] : m_subscriber->seqs(prefix)) {
            int top = 0;
            for (const int seq : seqs) {
                ASSERT_LE(seq, top + 1) << topic.toStdString() << ": seq " << top + 1 << " is missing";
                top = std::max(top, seq);
            }
            EXPECT_GE(top, atLeast) << topic.toStdString();
        }
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Broker> m_broker;
    std::unique_ptr<Subscriber> m_subscriber;
};

bool isReadingOf(const Message& m, const QString& topic, int seqAtLeast)
{
    return m.topic == topic && m.json()[QStringLiteral("seq")].toInt() >= seqAtLeast;
}

TEST_F(StationService, TellsHomeAssistantAndCountsTheFaults)
{
    // bus1: seven sensors and a silent eighth; bus2: eight that spoil their first five answers.
    Sim a(path("a"), {"--sensors", "7", "--temperature", "-0.4"});
    Sim b(path("b"), {"--sensors", "8", "--fault", "bad-crc:5"});
    ASSERT_TRUE(a.ok() && b.ok());
    StationProgram station;
    ASSERT_TRUE(station.start(writeConfig(line("bus1", path("a"), "1-8") +
                                          line("bus2", path("b"), "1-8", 200, "    offline_after: 10\n"))));

    const auto config = m_subscriber->await([](const Message& m) {
        return m.topic == QStringLiteral("homeassistant/sensor/gh_bus1_3_moisture/config");
    });
    ASSERT_TRUE(config) << station.log().toStdString();
    // Kept by the broker for whoever subscribes later.
    const ProgramRun later =
        runProgram(QStringLiteral("mosquitto_sub"),
                   {"-h", "127.0.0.1", "-p", QString::number(m_broker->port()), "-C", "1", "-W", "5", "-t",
                    "homeassistant/sensor/gh_bus1_3_moisture/config", "-F", "%r"});
    EXPECT_EQ(later.outText().trimmed(), QStringLiteral("1"));
    const QJsonObject c = config->json();
    EXPECT_EQ(c[QStringLiteral("unique_id")].toString(), QStringLiteral("tr58h61_gh_bus1_3_moisture"));
    EXPECT_EQ(c[QStringLiteral("device_class")].toString(), QStringLiteral("moisture"));
    EXPECT_EQ(c[QStringLiteral("state_class")].toString(), QStringLiteral("measurement"));
    EXPECT_EQ(c[QStringLiteral("unit_of_measurement")].toString(), QStringLiteral("%"));
    EXPECT_EQ(c[QStringLiteral("state_topic")].toString(), QStringLiteral("tr58h61/gh/bus1/3"));
    EXPECT_EQ(c[QStringLiteral("value_template")].toString(), QStringLiteral("{{ value_json.moisture }}"));
    EXPECT_EQ(c[QStringLiteral("availability_mode")].toString(), QStringLiteral("all"));
    const QJsonArray availability = c[QStringLiteral("availability")].toArray();
    ASSERT_EQ(availability.size(), 2);
    EXPECT_EQ(availability[0].toObject()[QStringLiteral("topic")].toString(),
              QStringLiteral("tr58h61/gh/status"));
    EXPECT_EQ(availability[1].toObject()[QStringLiteral("topic")].toString(),
              QStringLiteral("tr58h61/gh/bus1/3/availability"));
    const QJsonObject device = c[QStringLiteral("device")].toObject();
    EXPECT_EQ(device[QStringLiteral("model")].toString(), QStringLiteral("TR58H61"));
    EXPECT_EQ(device[QStringLiteral("identifiers")].toArray().first().toString(),
              QStringLiteral("tr58h61_gh_bus1_3"));
    EXPECT_FALSE(device[QStringLiteral("name")].toString().isEmpty());

    const auto temperature = m_subscriber->await([](const Message& m) {
        return m.topic == QStringLiteral("homeassistant/sensor/gh_bus2_8_temperature/config");
    });
    ASSERT_TRUE(temperature);
    const QJsonObject t = temperature->json();
    EXPECT_EQ(t[QStringLiteral("device_class")].toString(), QStringLiteral("temperature"));
    EXPECT_EQ(t[QStringLiteral("unit_of_measurement")].toString(), QString::fromUtf8("°C"));
    EXPECT_EQ(t[QStringLiteral("value_template")].toString(), QStringLiteral("{{ value_json.temperature }}"));
    EXPECT_EQ(t[QStringLiteral("unique_id")].toString(), QStringLiteral("tr58h61_gh_bus2_8_temperature"));

    // A reading with the read-outs' rounding, below zero too.
    const auto reading =
        m_subscriber->await([](const Message& m) { return isReadingOf(m, "tr58h61/gh/bus1/2", 1); });
    ASSERT_TRUE(reading);
    const QString text = QString::fromUtf8(reading->payload);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral(
        "^\\{\"time\":\"[^\"]+\",\"seq\":1,\"moisture\":-?\\d+\\.\\d,\"temperature\":-?\\d+\\.\\d\\}$"))))
        << text.toStdString();
    EXPECT_TRUE(QDateTime::fromString(reading->json()[QStringLiteral("time")].toString(), Qt::ISODateWithMs)
                    .isValid());
    EXPECT_TRUE(reading->json()[QStringLiteral("time")].toString().endsWith(QLatin1Char('Z')));

    ASSERT_TRUE(m_subscriber->awaitTopic(QStringLiteral("tr58h61/gh/status"), "online"));
    ASSERT_TRUE(m_subscriber->awaitTopic(QStringLiteral("tr58h61/gh/bus1/8/availability"), "offline"));
    ASSERT_TRUE(m_subscriber->awaitTopic(QStringLiteral("tr58h61/gh/bus1/7/availability"), "online"));
    EXPECT_TRUE(station.awaitLog(QStringLiteral("sensor bus1/8 offline")));

    // Each of bus2's sensors: five bad CRCs, then answers; the silent one only time-outs.
    for (int address = 1; address <= 8; ++address) {
        const QString topic = QStringLiteral("tr58h61/gh/bus2/%1/stats").arg(address);
        const auto stats = m_subscriber->await([&](const Message& m) {
            return m.topic == topic && m.json()[QStringLiteral("answered")].toInt() >= 2;
        });
        ASSERT_TRUE(stats) << topic.toStdString();
        const QJsonObject s = stats->json();
        EXPECT_EQ(s[QStringLiteral("crc_errors")].toInt(), 5) << topic.toStdString();
        EXPECT_EQ(s[QStringLiteral("timeouts")].toInt(), 0);
        EXPECT_EQ(s[QStringLiteral("exceptions")].toInt(), 0);
        EXPECT_EQ(s[QStringLiteral("polls")].toInt(), s[QStringLiteral("answered")].toInt() + 5);
        EXPECT_TRUE(s[QStringLiteral("response_median_ms")].isDouble());
        EXPECT_GE(s[QStringLiteral("response_p99_ms")].toDouble(),
                  s[QStringLiteral("response_median_ms")].toDouble());
    }
    const auto silent = m_subscriber->await([](const Message& m) {
        return m.topic == QStringLiteral("tr58h61/gh/bus1/8/stats") &&
               m.json()[QStringLiteral("polls")].toInt() >= 3;
    });
    ASSERT_TRUE(silent);
    EXPECT_EQ(silent->json()[QStringLiteral("timeouts")].toInt(),
              silent->json()[QStringLiteral("polls")].toInt());
    EXPECT_EQ(silent->json()[QStringLiteral("answered")].toInt(), 0);
    // Offline, it is asked less often (every 30 s here), so the others keep their interval.
    ASSERT_TRUE(m_subscriber->await([](const Message& m) {
        return m.topic == QStringLiteral("tr58h61/gh/bus1/7/stats") &&
               m.json()[QStringLiteral("answered")].toInt() >= 15;
    }));
    int silentPolls = 0;
    for (const Message& m : m_subscriber->messages())
        if (m.topic == QStringLiteral("tr58h61/gh/bus1/8/stats"))
            silentPolls = m.json()[QStringLiteral("polls")].toInt();
    EXPECT_EQ(silentPolls, 3);

    // The running service's counters, as an administrator asks for them.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(path("state/status.json")); }, 10000));
    const ProgramRun status =
        runProgram(TR58H61_STATION_PROGRAM, {"--config", path("station.yaml"), "--status"});
    EXPECT_EQ(status.exitCode, 0) << status.errText().toStdString();
    EXPECT_TRUE(status.outText().contains(QStringLiteral("broker connected")));
    EXPECT_TRUE(status.outText().contains(QRegularExpression(QStringLiteral("\\nbus1 +8 offline +0 "))))
        << status.outText().toStdString();

    // What a restart of Home Assistant asks for: every config again.
    const auto configsBefore =
        std::count_if(m_subscriber->messages().begin(), m_subscriber->messages().end(),
                      [](const Message& m) { return m.topic.endsWith(QStringLiteral("/config")); });
    runProgram(QStringLiteral("mosquitto_pub"), {"-h", "127.0.0.1", "-p", QString::number(m_broker->port()),
                                                 "-t", "homeassistant/status", "-m", "online"});
    EXPECT_TRUE(waitUntil(
        [&] {
            m_subscriber->await([](const Message&) { return false; }, 50);
            return std::count_if(m_subscriber->messages().begin(), m_subscriber->messages().end(),
                                 [](const Message& m) {
                                     return m.topic.endsWith(QStringLiteral("/config"));
                                 }) >= configsBefore + 32;
        },
        15000));

    // A clean end says offline itself.
    station.signal(SIGTERM);
    EXPECT_EQ(station.wait(), 0) << station.log().toStdString();
    EXPECT_TRUE(m_subscriber->awaitTopic(QStringLiteral("tr58h61/gh/status"), "offline"));
    EXPECT_FALSE(station.log().contains(QStringLiteral("cannot")));
}

TEST_F(StationService, TheLastWillSaysOfflineWhenTheStationIsKilled)
{
    Sim a(path("a"), {"--sensors", "2"});
    ASSERT_TRUE(a.ok());
    StationProgram station;
    ASSERT_TRUE(station.start(writeConfig(line("bus1", path("a"), "1-2"))));
    ASSERT_TRUE(m_subscriber->awaitTopic(QStringLiteral("tr58h61/gh/status"), "online"));
    station.signal(SIGKILL);
    station.wait();
    EXPECT_TRUE(m_subscriber->awaitTopic(QStringLiteral("tr58h61/gh/status"), "offline"));
}

// A broker stopped for a while, a broker restarted, and the station killed while the broker is
// away and started again: every seq of every station reaches the subscriber, in order.
class Outage : public StationService, public ::testing::WithParamInterface<int>
{
};

TEST_P(Outage, NoReadingIsLostOrInvented)
{
    const int outageMs = GetParam();
    Sim a(path("a"), {"--sensors", "3"});
    ASSERT_TRUE(a.ok());
    StationProgram station;
    const QString config = writeConfig(line("bus1", path("a"), "1-3", 100));
    ASSERT_TRUE(station.start(config));
    const auto reached = [&](int seq) {
        return [this, seq] {
            m_subscriber->await([](const Message&) { return false; }, 20);
            const auto top = highest(QStringLiteral("tr58h61/gh/bus1"));
            return top.size() == 3 &&
                   std::all_of(top.begin(), top.end(), [seq](const auto& t) { return t.second >= seq; });
        };
    };
    ASSERT_TRUE(waitUntil(reached(5), 15000)) << station.log().toStdString();

    // The broker away for the outage.
    m_broker->stop();
    ASSERT_TRUE(station.awaitLog(QStringLiteral("lost")));
    QElapsedTimer away;
    away.start();
    waitUntil([&] { return away.elapsed() >= outageMs; }, outageMs + 1000);
    ASSERT_TRUE(m_broker->restart());
    ASSERT_TRUE(station.awaitLog(QStringLiteral("connected"), 20000));
    int before = highest(QStringLiteral("tr58h61/gh/bus1")).begin()->second;
    ASSERT_TRUE(waitUntil(reached(before + 20), 30000)) << station.log().toStdString();

    // A restart of the broker at once.
    m_broker->stop();
    ASSERT_TRUE(m_broker->restart());
    before = highest(QStringLiteral("tr58h61/gh/bus1")).begin()->second;
    ASSERT_TRUE(waitUntil(reached(before + 10), 30000)) << station.log().toStdString();

    // The station killed while the broker is away, with readings queued, and started again.
    m_broker->stop();
    QElapsedTimer queued;
    queued.start();
    waitUntil([&] { return queued.elapsed() >= 1500; }, 3000);
    station.signal(SIGKILL);
    station.wait();
    StationProgram again;
    ASSERT_TRUE(again.start(config));
    ASSERT_TRUE(again.awaitLog(QStringLiteral("readings in the queue from before")));
    ASSERT_TRUE(m_broker->restart());
    before = highest(QStringLiteral("tr58h61/gh/bus1")).begin()->second;
    ASSERT_TRUE(waitUntil(reached(before + 30), 30000)) << again.log().toStdString();
    again.signal(SIGTERM);
    EXPECT_EQ(again.wait(), 0);
    m_subscriber->await([](const Message&) { return false; }, 200);
    expectEverySeqInOrder(QStringLiteral("tr58h61/gh/bus1/"), before + 30);
}

// A short outage shows the same as a long one; the minute-long one is kept as well.
INSTANTIATE_TEST_SUITE_P(Short, Outage, ::testing::Values(3000));
INSTANTIATE_TEST_SUITE_P(Minute, Outage, ::testing::Values(60000));

TEST_F(StationService, AReloadAddsChangesAndRemoves)
{
    Sim a(path("a"), {"--sensors", "3"});
    Sim b(path("b"), {"--sensors", "2"});
    ASSERT_TRUE(a.ok() && b.ok());
    StationProgram station;
    const QString config = writeConfig(line("bus1", path("a"), "1-3"));
    ASSERT_TRUE(station.start(config));
    ASSERT_TRUE(m_subscriber->await([](const Message& m) { return isReadingOf(m, "tr58h61/gh/bus1/3", 3); }));

    // Read again while the broker is away: what is queued then is kept through the reload.
    m_broker->stop();
    ASSERT_TRUE(station.awaitLog(QStringLiteral("lost")));
    writeConfig(line("bus1", path("a"), "1-2") + line("bus2", path("b"), "1-2"));
    station.signal(SIGHUP);
    ASSERT_TRUE(station.awaitLog(QStringLiteral("1 lines added, 1 changed, 0 removed")))
        << station.log().toStdString();
    ASSERT_TRUE(m_broker->restart());
    ASSERT_TRUE(m_subscriber->await([](const Message& m) { return isReadingOf(m, "tr58h61/gh/bus2/2", 2); }));
    // The sensor taken out of the file is taken out of Home Assistant.
    for (const char* quantity : {"moisture", "temperature"})
        EXPECT_TRUE(m_subscriber->awaitTopic(
            QStringLiteral("homeassistant/sensor/gh_bus1_3_%1/config").arg(QLatin1String(quantity)),
            QByteArray()));
    const int seq = highest(QStringLiteral("tr58h61/gh/bus1"))[QStringLiteral("tr58h61/gh/bus1/1")];
    ASSERT_TRUE(
        m_subscriber->await([&](const Message& m) { return isReadingOf(m, "tr58h61/gh/bus1/1", seq + 3); }));
    // A broken file leaves the running configuration.
    writeFile(config, QStringLiteral("name: gh\nlines: [\n"));
    station.signal(SIGHUP);
    EXPECT_TRUE(station.awaitLog(QStringLiteral("the running one stays")));
    station.signal(SIGTERM);
    EXPECT_EQ(station.wait(), 0);
    expectEverySeqInOrder(QStringLiteral("tr58h61/gh/bus1/"), seq + 3);
}

TEST_F(StationService, AReloadBoundsTheQueueAnewAndKeepsItsFolder)
{
    Sim a(path("a"), {"--sensors", "2"});
    ASSERT_TRUE(a.ok());
    m_broker->stop();
    StationProgram station;
    const QString config = writeConfig(line("bus1", path("a"), "1-2", 20));
    ASSERT_TRUE(station.start(config));
    ASSERT_TRUE(station.awaitLog(QStringLiteral("line bus1 open"))) << station.log().toStdString();
    // The readings pile up while the broker is away; a bound of 10 kB takes the oldest.
    writeConfig(line("bus1", path("a"), "1-2", 20), QStringLiteral("queue_max_mb: 0.01\n"));
    station.signal(SIGHUP);
    ASSERT_TRUE(station.awaitLog(QStringLiteral("0 lines added, 0 changed, 0 removed")))
        << station.log().toStdString();
    EXPECT_TRUE(station.awaitLog(QStringLiteral("queue full"))) << station.log().toStdString();
    // What is not yet sent stays where it is until the next start, and the log says so.
    writeFile(config, readFile(config).replace(path("state"), path("elsewhere")));
    station.signal(SIGHUP);
    EXPECT_TRUE(
        station.awaitLog(QStringLiteral("state_directory changed: the queue stays in %1 until the next start")
                             .arg(path("state"))))
        << station.log().toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("elsewhere")));
    station.signal(SIGTERM);
    EXPECT_EQ(station.wait(), 0);
}

TEST_F(StationService, AnAdapterPulledComesBackAndAMissingLineDelaysNoOther)
{
    auto a = std::make_unique<Sim>(path("a"), QStringList{"--sensors", "2"});
    ASSERT_TRUE(a->ok());
    StationProgram station;
    ASSERT_TRUE(
        station.start(writeConfig(line("bus1", path("a"), "1-2") + line("bus2", path("missing"), "1"))));
    ASSERT_TRUE(station.awaitLog(QStringLiteral("line bus2 cannot be opened")));
    ASSERT_TRUE(m_subscriber->await([](const Message& m) { return isReadingOf(m, "tr58h61/gh/bus1/2", 5); }));

    a->stop();
    ASSERT_TRUE(station.awaitLog(QStringLiteral("line bus1 lost")));
    const int seq = highest(QStringLiteral("tr58h61/gh/bus1"))[QStringLiteral("tr58h61/gh/bus1/2")];
    a = std::make_unique<Sim>(path("a"), QStringList{"--sensors", "2"});
    ASSERT_TRUE(a->ok());
    ASSERT_TRUE(m_subscriber->await([&](const Message& m) {
        return isReadingOf(m, "tr58h61/gh/bus1/2", seq + 3);
    })) << station.log().toStdString();

    Sim late(path("missing"), {"--sensors", "1"});
    ASSERT_TRUE(late.ok());
    ASSERT_TRUE(m_subscriber->await([](const Message& m) { return isReadingOf(m, "tr58h61/gh/bus2/1", 2); }))
        << station.log().toStdString();
    station.signal(SIGTERM);
    EXPECT_EQ(station.wait(), 0);
    expectEverySeqInOrder(QStringLiteral("tr58h61/gh/bus1/"), seq + 3);
}

// A line over TCP to an RS-485 device server (socat carrying the simulator's line), its readings
// as the command line reads the same sensor.
TEST_F(StationService, ALineOverTcpReadsWhatTheCommandLineReads)
{
    Sim a(path("a"), {"--sensors", "2", "--temperature", "-3.5"});
    ASSERT_TRUE(a.ok());
    const clitest::CliRun cli =
        clitest::runCli({"--device", path("a"), "poll", "--station", "2", "--format", "csv"});
    ASSERT_EQ(cli.exitCode, 0) << cli.err.toStdString();
    const QStringList row = cli.lines().value(1).split(QLatin1Char(','));
    ASSERT_EQ(row.size(), 4);
    clitest::TcpBridge bridge(path("a"));
    ASSERT_TRUE(bridge.ok());
    StationProgram station;
    ASSERT_TRUE(
        station.start(writeConfig(QStringLiteral("  - name: shed\n    tcp: %1\n    stations: \"1-2\"\n"
                                                 "    interval_ms: 200\n")
                                      .arg(bridge.address()))));
    const auto reading =
        m_subscriber->await([](const Message& m) { return isReadingOf(m, "tr58h61/gh/shed/2", 1); });
    ASSERT_TRUE(reading) << station.log().toStdString();
    EXPECT_TRUE(QString::fromUtf8(reading->payload)
                    .endsWith(QStringLiteral("\"moisture\":%1,\"temperature\":%2}").arg(row[2], row[3])))
        << reading->payload.toStdString() << " / " << cli.out.toStdString();
    EXPECT_TRUE(station.awaitLog(QStringLiteral("line shed open on 127.0.0.1:%1").arg(bridge.port())));
}

// The command line's summary and the station's counters against the same faults, each request
// tried once: five bad CRCs, three lost answers, then answers.
TEST_F(StationService, CountsTheFaultsAsTheCommandLineDoes)
{
    const QStringList faults{"--fault", "bad-crc:5", "--fault", "no-answer:3"};
    Sim a(path("a"), faults);
    ASSERT_TRUE(a.ok());
    const clitest::CliRun cli = clitest::runCli(
        {"--device", path("a"), "--retries", "0", "poll", "--count", "10", "--interval", "0"});
    EXPECT_EQ(cli.exitCode, 1) << cli.err.toStdString();
    const QRegularExpressionMatch said =
        QRegularExpression(QStringLiteral("(\\d+) requests: answered (\\d+), time-outs (\\d+), CRC errors "
                                          "(\\d+), exceptions (\\d+), other stations (\\d+), echoes (\\d+)\n"
                                          "response time: median [\\d.]+ ms, 99th percentile [\\d.]+ ms\n$"))
            .match(cli.statistics);
    ASSERT_TRUE(said.hasMatch()) << cli.err.toStdString();
    EXPECT_EQ(said.captured(1), QStringLiteral("10"));
    EXPECT_EQ(said.captured(2), QStringLiteral("2"));

    Sim b(path("b"), faults);
    ASSERT_TRUE(b.ok());
    StationProgram station;
    ASSERT_TRUE(station.start(
        writeConfig(line("bus1", path("b"), "1", 100, "    retries: 0\n    offline_interval_ms: 100\n"))));
    const auto stats = m_subscriber->await([](const Message& m) {
        return m.topic == QStringLiteral("tr58h61/gh/bus1/1/stats") &&
               m.json()[QStringLiteral("answered")].toInt() >= 1;
    });
    ASSERT_TRUE(stats) << station.log().toStdString();
    const QJsonObject s = stats->json();
    const char* keys[] = {"timeouts", "crc_errors", "exceptions", "foreign_answers", "echoes"};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(QString::number(s[QLatin1String(keys[k])].toInt()), said.captured(k + 3)) << keys[k];
    EXPECT_EQ(s[QStringLiteral("polls")].toInt() - s[QStringLiteral("answered")].toInt(),
              said.captured(1).toInt() - said.captured(2).toInt());
}

// What systemd hears from the service: ready once its lines were tried, the watchdog fed while it
// polls, stopping at the end.
TEST_F(StationService, TellsSystemdItIsReadyAndAlive)
{
    Sim a(path("a"), {"--sensors", "1"});
    ASSERT_TRUE(a.ok());
    NotifySocket notify(path("notify"));
    ASSERT_TRUE(notify.ok());
    StationProgram station;
    ASSERT_TRUE(station.start(writeConfig(line("bus1", path("a"), "1")),
                              {{QStringLiteral("NOTIFY_SOCKET"), path("notify")},
                               {QStringLiteral("WATCHDOG_USEC"), QStringLiteral("300000")}}));
    ASSERT_TRUE(waitUntil([&] { return notify.count(QStringLiteral("READY=1")) == 1; }, 10000))
        << notify.messages().join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(waitUntil([&] { return notify.count(QStringLiteral("WATCHDOG=1")) >= 3; }, 10000));
    station.signal(SIGHUP);
    ASSERT_TRUE(waitUntil([&] { return notify.count(QStringLiteral("RELOADING=1")) == 1; }, 10000));
    ASSERT_TRUE(waitUntil([&] { return notify.count(QStringLiteral("READY=1")) == 2; }, 10000));
    station.signal(SIGTERM);
    EXPECT_EQ(station.wait(), 0);
    EXPECT_EQ(notify.count(QStringLiteral("STOPPING=1")), 1);
}

TEST_F(StationService, APasswordFileOthersMayReadIsRefused)
{
    const QString secret = path("password");
    writeFile(secret, QStringLiteral("s3cret\n"));
    ::chmod(QFile::encodeName(secret).constData(), 0644);
    writeFile(path("station.yaml"),
              QStringLiteral(
                  "name: gh\nmqtt:\n  port: %1\n  username: u\n  password_file: %2\nstate_directory: %3\n"
                  "lines:\n%4")
                  .arg(m_broker->port())
                  .arg(secret, path("state"), line("bus1", path("a"), "1")));
    StationProgram refused;
    ASSERT_TRUE(refused.start(path("station.yaml")));
    EXPECT_EQ(refused.wait(), 1);
    EXPECT_TRUE(refused.log().contains(QStringLiteral("others may read"))) << refused.log().toStdString();
}

// A broker over TLS that asks for a login: the station checks the broker's certificate against its
// CA file and logs in with the password from its file; against another CA it does not connect.
class StationOverTls : public StationService
{
protected:
    bool openssl(const QStringList& arguments)
    {
        const ProgramRun run = runProgram(QStringLiteral("openssl"), arguments);
        EXPECT_EQ(run.exitCode, 0) << run.errText().toStdString();
        return run.exitCode == 0;
    }
    // A CA and a certificate for 127.0.0.1 signed by it; a second CA that signed nothing.
    bool makeCertificates()
    {
        const QString days = QStringLiteral("2");
        writeFile(path("san.ext"), QStringLiteral("subjectAltName=IP:127.0.0.1\n"));
        return openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", path("ca.key"), "-out",
                        path("ca.crt"), "-subj", "/CN=station test CA", "-days", days}) &&
               openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", path("other.key"), "-out",
                        path("other.crt"), "-subj", "/CN=another CA", "-days", days}) &&
               openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", path("server.key"), "-out",
                        path("server.csr"), "-subj", "/CN=127.0.0.1"}) &&
               openssl({"x509", "-req", "-in", path("server.csr"), "-CA", path("ca.crt"), "-CAkey",
                        path("ca.key"), "-CAcreateserial", "-out", path("server.crt"), "-days", days,
                        "-extfile", path("san.ext")});
    }
};

TEST_F(StationOverTls, ChecksTheBrokerAndLogsIn)
{
    ASSERT_TRUE(makeCertificates());
    writeFile(path("broker-passwords"), QString());
    ASSERT_EQ(
        runProgram(QStringLiteral("mosquitto_passwd"), {"-b", path("broker-passwords"), "station", "s3cret"})
            .exitCode,
        0);
    m_subscriber.reset();
    m_broker->setListenerOptions(
        QStringLiteral("cafile %1\ncertfile %2\nkeyfile %3\nallow_anonymous false\n"
                       "password_file %4\n")
            .arg(path("ca.crt"), path("server.crt"), path("server.key"), path("broker-passwords")));
    ASSERT_TRUE(m_broker->restart());
    m_subscriber = std::make_unique<Subscriber>(
        m_broker->port(), QStringLiteral("tls-sub-%1").arg(::getpid()),
        QStringList{"--cafile", path("ca.crt"), "-u", "station", "-P", "s3cret"});
    ASSERT_TRUE(waitUntil([&] { return brokerLogHas("tls-sub-"); }, 10000));

    Sim a(path("a"), {"--sensors", "1"});
    ASSERT_TRUE(a.ok());
    writeFile(path("password"), QStringLiteral("s3cret\n"));
    ::chmod(QFile::encodeName(path("password")).constData(), 0600);
    const auto login = [&](const char* ca) {
        return QStringLiteral("  username: station\n  password_file: %1\n  tls:\n    ca_file: %2\n")
            .arg(path("password"), path(ca));
    };

    // Another CA: the broker is not the one it claims to be, and nothing is sent to it.
    StationProgram wrong;
    ASSERT_TRUE(wrong.start(writeConfig(line("bus1", path("a"), "1"), QString(), login("other.crt"))));
    EXPECT_TRUE(wrong.awaitLog(QStringLiteral("cannot be reached: TCP/TLS connect failure")))
        << wrong.log().toStdString();
    wrong.signal(SIGTERM);
    EXPECT_EQ(wrong.wait(), 0);
    EXPECT_FALSE(wrong.log().contains(QStringLiteral("connected")));

    StationProgram station;
    ASSERT_TRUE(station.start(writeConfig(line("bus1", path("a"), "1"), QString(), login("ca.crt"))));
    ASSERT_TRUE(m_subscriber->await([](const Message& m) { return isReadingOf(m, "tr58h61/gh/bus1/1", 1); }))
        << station.log().toStdString();
    // What the wrong broker's station kept is sent, in order, to the right one.
    station.signal(SIGTERM);
    EXPECT_EQ(station.wait(), 0);
    expectEverySeqInOrder(QStringLiteral("tr58h61/gh/bus1/"), 1);
}

} // namespace

#endif
