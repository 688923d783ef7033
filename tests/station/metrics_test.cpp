// SPDX-License-Identifier: GPL-3.0-or-later
// The station's metrics as Prometheus meets them: the exposition passes promtool, the server
// answers /metrics and nothing else and refuses clients outside its allow list, and Debian's
// Prometheus, scraping it, holds the simulated sensors' values.

#include "core/measure/reading.h"
#include "programs.h"
#include "shared_line_rig.h"
#include "station/metrics_board.h"
#include "station/metrics_server.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using station::MetricsBoard;
using Status = modbus::Transaction::Status;

// A finished transaction with just the fields given here set. The error counts are separate from
// the status, so an answered transaction can carry a CRC error from an earlier frame; -1 stands
// for no response time.
modbus::Transaction ended(Status status, std::int64_t responseUs = -1, int crc = 0, int foreign = 0,
                          int echoes = 0)
{
    modbus::Transaction t;
    t.status = status;
    t.responseUs = responseUs;
    t.crcErrors = crc;
    t.foreignAnswers = foreign;
    t.echoes = echoes;
    return t;
}

// `curl` run while the test's event loop goes on: the HTTP status and the body.
struct Fetched
{
    // Stays 0, which is no HTTP status, when curl failed or its output had no status line.
    int status = 0;
    QByteArray body;
};
Fetched fetch(const QString& url, const QStringList& extra = {})
{
    // The server under test lives in this process and answers from its event loop, so a plain
    // blocking wait for curl would keep the server from ever replying. curl gives up after 10
    // seconds.
    const rig::Run run =
        rig::runServing(QStringLiteral("curl"),
                        QStringList{"-s", "-m", "10", "-w", "\n%{http_code}"} + extra + QStringList{url});
    Fetched fetched;
    // curl's -w puts a newline and the status after the body, so the last newline is the cut and
    // the body keeps its own: "a 1\n\n200" gives the body "a 1\n" and status 200.
    const qsizetype cut = run.out.lastIndexOf('\n');
    if (run.exitCode == 0 && cut >= 0) {
        fetched.status = run.out.mid(cut + 1).toInt();
        fetched.body = run.out.left(cut);
    }
    return fetched;
}

// What promtool says of an exposition (nothing when it is right) and its exit status.
std::pair<int, QByteArray> promtoolCheck(const QByteArray& exposition)
{
    QProcess promtool;
    // Complaints on standard error are read together with standard output, so one empty result
    // covers both.
    promtool.setProcessChannelMode(QProcess::MergedChannels);
    promtool.start(QStringLiteral("promtool"), {"check", "metrics"});
    if (!promtool.waitForStarted(10000))
        return {-1, "promtool did not start"};
    promtool.write(exposition);
    // promtool reads its input to the end; with the channel left open it would wait for more and
    // not finish.
    promtool.closeWriteChannel();
    promtool.waitForFinished(30000);
    return {promtool.exitCode(), promtool.readAll()};
}

TEST(MetricsBoard, SaysEverySeriesWithItsHelpAndType)
{
    MetricsBoard board(QStringLiteral("greenhouse-3"));
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(1798761600250, Qt::UTC);
    // Moisture goes in as a percentage and comes out as a ratio, 23.4 as 0.234; the time goes from
    // milliseconds to seconds, 1798761600250 to 1798761600.25.
    board.noteReading(QStringLiteral("bus1"), 2, 23.4, -0.4, at);
    board.noteTransaction(QStringLiteral("bus1"), 2, ended(Status::Answered, 30000));
    // Adds to several outcomes at once: one ok, one CRC error, one answer from a wrong station and
    // two echoes. With the two CRC errors of the BadCrc transaction below, the crc outcome reaches
    // 3. Its 0.07 s and the 0.03 s before it make the histogram: none up to 0.025, one up to 0.05,
    // both up to 0.1, as buckets are cumulative.
    board.noteTransaction(QStringLiteral("bus1"), 2, ended(Status::Answered, 70000, 1, 1, 2));
    board.noteTransaction(QStringLiteral("bus1"), 2, ended(Status::NoAnswer));
    board.noteTransaction(QStringLiteral("bus1"), 2, ended(Status::BadCrc, -1, 2));
    // The quotes in the line name must appear escaped in the label. This sensor gets an exception
    // and no reading, which the check after the loop relies on.
    board.noteTransaction(QStringLiteral("bus \"2\""), 7, ended(Status::Exception, 20000));
    const QString text = QString::fromUtf8(board.exposition());
    // Left without its closing brace so that the expected lines can add further labels, such as
    // outcome or le.
    const QString bus1 = QStringLiteral("{station=\"greenhouse-3\",line=\"bus1\",address=\"2\"");
    for (const QString& line : {
             QStringLiteral("tr58h61_moisture_ratio%1} 0.234").arg(bus1),
             QStringLiteral("tr58h61_temperature_celsius%1} -0.4").arg(bus1),
             QStringLiteral("tr58h61_reading_timestamp_seconds%1} 1798761600.25").arg(bus1),
             QStringLiteral("tr58h61_requests_total%1,outcome=\"ok\"} 2").arg(bus1),
             QStringLiteral("tr58h61_requests_total%1,outcome=\"timeout\"} 1").arg(bus1),
             QStringLiteral("tr58h61_requests_total%1,outcome=\"crc\"} 3").arg(bus1),
             QStringLiteral("tr58h61_requests_total%1,outcome=\"wrong_station\"} 1").arg(bus1),
             QStringLiteral("tr58h61_requests_total%1,outcome=\"echo\"} 2").arg(bus1),
             QStringLiteral("tr58h61_requests_total%1,outcome=\"exception\"} 0").arg(bus1),
             QStringLiteral("tr58h61_response_seconds_bucket%1,le=\"0.025\"} 0").arg(bus1),
             QStringLiteral("tr58h61_response_seconds_bucket%1,le=\"0.05\"} 1").arg(bus1),
             QStringLiteral("tr58h61_response_seconds_bucket%1,le=\"0.1\"} 2").arg(bus1),
             QStringLiteral("tr58h61_response_seconds_bucket%1,le=\"+Inf\"} 2").arg(bus1),
             QStringLiteral("tr58h61_response_seconds_count%1} 2").arg(bus1),
             QStringLiteral(
                 "tr58h61_requests_total{station=\"greenhouse-3\",line=\"bus \\\"2\\\"\",address=\"7\","
                 "outcome=\"exception\"} 1"),
             QStringLiteral("# TYPE tr58h61_response_seconds histogram"),
             QStringLiteral("# TYPE tr58h61_requests_total counter"),
         })
        EXPECT_TRUE(text.contains(line + QLatin1Char('\n'))) << line.toStdString() << "\nin\n"
                                                             << text.toStdString();
    // A sensor with requests and no reading yet has no reading series.
    EXPECT_FALSE(text.contains(
        QStringLiteral("tr58h61_moisture_ratio{station=\"greenhouse-3\",line=\"bus \\\"2\\\"\"")));

    // The checks above need no outside program and have run by now; only the promtool part is
    // skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("promtool")).isEmpty())
        GTEST_SKIP() << "promtool is not installed";
    const auto [status, said] = promtoolCheck(board.exposition());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(said, QByteArray()) << said.toStdString();
}

TEST(MetricsServer, ServesMetricsAndNothingElseToTheClientsAllowed)
{
    rig::application();
    MetricsBoard board(QStringLiteral("gh"));
    board.noteReading(QStringLiteral("bus1"), 1, 25.0, 20.0, QDateTime::currentDateTimeUtc());
    station::MetricsSettings settings;
    // Port 0 lets the system choose a free port, which server.port() tells once the server has
    // started.
    settings.port = 0;
    station::MetricsServer server(board, settings);
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.port());

    const Fetched metrics = fetch(base + QStringLiteral("/metrics"));
    EXPECT_EQ(metrics.status, 200);
    // The comparison is byte for byte, which holds because nothing is noted on the board between
    // the scrape and this call.
    EXPECT_EQ(metrics.body, board.exposition());
    EXPECT_EQ(fetch(base + QStringLiteral("/")).status, 404);
    EXPECT_EQ(fetch(base + QStringLiteral("/metrics"), {"-X", "POST", "-d", "x=1"}).status, 405);

    // Half a request and a flood of header bytes leave the server serving.
    {
        // The half request stays open to the end of this block, so the last fetch shows that a
        // client still waiting does not hold up others.
        rig::Client half(server.port());
        half.send("GET /metr");
        rig::Client flood(server.port());
        // The header has no blank line to end it, so the server has to close the connection on its
        // size and not after a complete request.
        flood.send("GET /metrics HTTP/1.1\r\nX: " + QByteArray(200000, 'a'));
        EXPECT_TRUE(flood.closedByFront());
        EXPECT_EQ(fetch(base + QStringLiteral("/metrics")).status, 200);
    }

    QString error;
    station::MetricsSettings elsewhere;
    elsewhere.port = 0;
    elsewhere.allow = *station::ClientAllow::parse({QStringLiteral("10.0.0.0/8")}, error);
    station::MetricsServer refusing(board, elsewhere);
    ASSERT_TRUE(refusing.start());
    rig::Client outsider(refusing.port());
    // This is a complete request, so an empty reply comes from the allow list and not from a
    // server waiting for the rest.
    outsider.send("GET /metrics HTTP/1.0\r\n\r\n");
    EXPECT_TRUE(outsider.closedByFront());
    EXPECT_EQ(outsider.receive(1, 0), QByteArray()) << "nothing is said to a client outside";
}

TEST(MetricsServer, PrometheusScrapesTheSimulatedSensors)
{
    const QString prometheus = QStandardPaths::findExecutable(QStringLiteral("prometheus"));
    if (prometheus.isEmpty())
        GTEST_SKIP() << "prometheus is not installed";
    rig::SharedLineRig line(3, 3);
    ASSERT_TRUE(line.started);
    MetricsBoard board(QStringLiteral("gh"));
    // Set before polling starts so that no poll goes unnoted. The board gets every transaction but
    // only answered ones are decoded: the others have no reading to give.
    line.onPoll = [&](int station, const modbus::Transaction& t) {
        board.noteTransaction(QStringLiteral("bus1"), station, t);
        if (t.status != Status::Answered)
            return;
        const measure::Reading reading =
            measure::decodeReading(t.answer, QStringLiteral("0"), station, QDateTime::currentDateTimeUtc());
        board.noteReading(QStringLiteral("bus1"), station, reading.moisture, reading.temperature,
                          reading.time);
    };
    line.startPolling();
    station::MetricsSettings settings;
    settings.port = 0;
    station::MetricsServer server(board, settings);
    ASSERT_TRUE(server.start());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("prometheus.yml"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("global:\n  scrape_interval: 1s\nscrape_configs:\n  - job_name: station\n"
                              "    static_configs:\n      - targets: ['127.0.0.1:%1']\n")
                   .arg(server.port())
                   .toUtf8());
    // Closing writes out what QFile still buffers, before Prometheus reads the file.
    file.close();
    const std::uint16_t webPort = rig::freePort();
    Background running;
    ASSERT_TRUE(running.start(prometheus,
                              {"--config.file=" + config,
                               "--storage.tsdb.path=" + dir.filePath(QStringLiteral("data")),
                               QStringLiteral("--web.listen-address=127.0.0.1:%1").arg(webPort)},
                              QProcess::StandardError));

    // Every series of the three sensors, as Prometheus holds them.
    const auto query = [&](const QString& metric) {
        const Fetched answer = fetch(QStringLiteral("http://127.0.0.1:%1/api/v1/query").arg(webPort),
                                     {"-G", "--data-urlencode", "query=" + metric});
        // Keyed by address, so a query must select one series per sensor. A value is a pair of
        // time and number, the number as a string, hence ["value"][1]. A failed fetch gives an
        // empty body and so an empty map, which the wait below takes as not yet.
        std::map<int, double> values;
        const QJsonArray result = QJsonDocument::fromJson(answer.body)["data"]["result"].toArray();
        for (const QJsonValue& series : result)
            values[series["metric"]["address"].toString().toInt()] = series["value"][1].toString().toDouble();
        return values;
    };
    std::map<int, double> temperatures;
    // Once a temperature is there for all three sensors, the moistures and the ok counts are too:
    // the transaction is noted before its reading, and both values of a reading are noted
    // together. The .at() calls below depend on that.
    ASSERT_TRUE(rig::spinUntil(
        [&] {
            temperatures = query(QStringLiteral("tr58h61_temperature_celsius"));
            return temperatures.size() == 3;
        },
        60000))
        << "Prometheus did not scrape the station";
    const std::map<int, double> moistures = query(QStringLiteral("tr58h61_moisture_ratio"));
    // Without the outcome selector each address would have several series, and they would
    // overwrite one another in the map.
    const std::map<int, double> answered = query(QStringLiteral("tr58h61_requests_total{outcome=\"ok\"}"));
    for (int station = 1; station <= 3; ++station) {
        SCOPED_TRACE(station);
        // The simulator's own registers: tenths of a percent and of a degree.
        EXPECT_DOUBLE_EQ(temperatures[station],
                         static_cast<std::int16_t>(line.registerOf(station, 1)) / 10.0);
        // One side divides a percentage by 100, the other tenths of a percent by 1000, so the two
        // may differ in the last bits. Register 1 above is signed: 0xFFFC is -4 tenths, -0.4
        // degrees.
        EXPECT_NEAR(moistures.at(station), line.registerOf(station, 0) / 1000.0, 1e-12);
        // Polling goes on during the queries, so only a lower bound can be stated.
        EXPECT_GE(answered.at(station), 1);
    }
}

} // namespace
