// SPDX-License-Identifier: GPL-3.0-or-later
// The station's readings into Debian's InfluxDB, started by the test on loopback ports with its
// data in a temporary folder: what is written reads back value for value, and readings made while
// InfluxDB is stopped wait in the queue and arrive once it is back, each once.

#include "influxd.h"
#include "station/config.h"
#include "station/influx_output.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using station::InfluxReading;

// The queue as the output sees it: readings kept in memory, and the consumer's mark.
struct MemoryQueue
{
    // Ids count up from 1 in the order readings are added, so the reading at index k has id k + 1,
    // and the last id equals the size.
    std::vector<InfluxReading> readings;
    // The id last acknowledged. It starts at 0, below the first id, so reading after it yields the
    // queue from the beginning; a mark equal to readings.size() means nothing is left to send.
    std::uint64_t mark = 0;

    void add(const QString& line, int address, std::int64_t timeMs, double moisture, double temperature)
    {
        readings.push_back({readings.size() + 1, line, address, timeMs, moisture, temperature});
    }
    station::InfluxSource source()
    {
        station::InfluxSource s;
        // Copies go out oldest first, at most `max`, and none once `after` is the last id. The
        // lambdas hold `this`, so the queue has to outlive whatever uses the source.
        s.readAfter = [this](std::uint64_t after, std::size_t max) {
            std::vector<InfluxReading> out;
            for (const InfluxReading& r : readings)
                if (r.id > after && out.size() < max)
                    out.push_back(r);
            return out;
        };
        s.acknowledged = [this] { return mark; };
        // Acknowledging only moves the mark. The readings stay in the vector, so the tests can
        // compare everything ever added with what the database returns.
        s.acknowledge = [this](std::uint64_t id) { mark = id; };
        return s;
    }
};

// The points read back, as the readings they were written from.
std::vector<InfluxReading> readBack(const rig::Influxd& influxd, const QString& database)
{
    // A row is a bare array of values, so the column names, fetched by a query of their own, give
    // each value its position. The id is not stored in InfluxDB and keeps its default here;
    // expectSame leaves it out.
    const QStringList names = influxd.columns(database);
    std::vector<InfluxReading> back;
    for (const QJsonValue& row : influxd.points(database)) {
        const QJsonArray values = row.toArray();
        const auto at = [&](const char* name) { return values[names.indexOf(QLatin1String(name))]; };
        InfluxReading r;
        r.timeMs = static_cast<std::int64_t>(at("time").toDouble());
        r.line = at("line").toString();
        // Tags come back as strings, even a numeric one like the address, while the fields
        // moisture and temperature come back as JSON numbers.
        r.address = at("address").toString().toInt();
        r.moisture = at("moisture").toDouble();
        r.temperature = at("temperature").toDouble();
        EXPECT_EQ(at("station").toString(), QStringLiteral("gh-3"));
        back.push_back(r);
    }
    return back;
}

void expectSame(const std::vector<InfluxReading>& written, const std::vector<InfluxReading>& back)
{
    // The sizes have to agree before the loop, which indexes `back` by the length of `written`.
    // The values are then compared exactly, with no tolerance, so a double must survive the way to
    // text and back.
    ASSERT_EQ(back.size(), written.size());
    for (std::size_t k = 0; k < written.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(back[k].timeMs, written[k].timeMs);
        EXPECT_EQ(back[k].line, written[k].line);
        EXPECT_EQ(back[k].address, written[k].address);
        EXPECT_EQ(back[k].moisture, written[k].moisture);
        EXPECT_EQ(back[k].temperature, written[k].temperature);
    }
}

TEST(InfluxOutput, WritesLineProtocolWithTheStationsTags)
{
    const std::vector<InfluxReading> readings = {
        {1, QStringLiteral("bus 1"), 3, 1798761600250, 23.4, -0.4},
        {2, QStringLiteral("shed,east"), 12, 1798761601000, 100, 21}};
    EXPECT_EQ(station::InfluxOutput::lines(QStringLiteral("gh-3"), readings),
              QByteArray(
                  "tr58h61,station=gh-3,line=bus\\ 1,address=3 moisture=23.4,temperature=-0.4 1798761600250\n"
                  "tr58h61,station=gh-3,line=shed\\,east,address=12 moisture=100,temperature=21 "
                  "1798761601000\n"));
}

TEST(InfluxOutput, ReadsTheInfluxdbSection)
{
    const char* base = "name: gh\nlines:\n  - name: bus1\n    device: /dev/ttyUSB0\n    stations: 1\n";
    auto outcome = station::parseConfig(
        std::string(base) + "influxdb:\n  url: http://10.0.0.5:8086\n  database: farm\n"
                            "  username: station\n  password_file: /etc/tr58h61/influx-password\n",
        QStringLiteral("station.yaml"));
    ASSERT_TRUE(outcome.config) << outcome.error.toStdString();
    ASSERT_TRUE(outcome.config->fronts.influxdb);
    EXPECT_EQ(outcome.config->fronts.influxdb->database, QStringLiteral("farm"));
    EXPECT_EQ(outcome.config->fronts.influxdb->passwordFile, QStringLiteral("/etc/tr58h61/influx-password"));
    // In turn: no url, a login inside the url, a scheme other than http, a password written into
    // the file itself, and a password_file without a username.
    for (const char* broken :
         {"influxdb: {database: farm}\n", "influxdb: {url: \"http://user:secret@h:8086\"}\n",
          "influxdb: {url: \"ftp://h\"}\n", "influxdb: {url: \"http://h:8086\", password: x}\n",
          "influxdb: {url: \"http://h:8086\", password_file: /p}\n"}) {
        SCOPED_TRACE(broken);
        outcome = station::parseConfig(std::string(base) + broken, QStringLiteral("station.yaml"));
        ASSERT_FALSE(outcome.config);
        EXPECT_TRUE(outcome.error.startsWith(QLatin1String("station.yaml:6:")))
            << outcome.error.toStdString();
    }
}

TEST(InfluxOutput, InfluxdbHoldsEveryReadingAcrossARestart)
{
    if (QStandardPaths::findExecutable(QStringLiteral("influxd")).isEmpty())
        GTEST_SKIP() << "influxd is not installed";
    rig::application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    rig::Influxd influxd(dir.path());
    ASSERT_TRUE(influxd.start()) << "influxd did not start";

    MemoryQueue queue;
    station::InfluxSettings settings;
    settings.url = influxd.url();
    settings.database = QStringLiteral("farm");
    settings.batch = 7;
    settings.firstRetryMs = 100;
    settings.longestRetryMs = 400;
    station::InfluxOutput output(QStringLiteral("gh-3"), settings, queue.source());

    const std::int64_t start = 1798761600000;
    int n = 0;
    const auto addReadings = [&](int count) {
        // `n` runs on across calls: the first makes readings 0 to 19, the second 20 to 34, each a
        // second later than the one before. Reading 9, for example, is bus1, address 2, moisture
        // 20.9, temperature -2.75. Even readings use a line name with a space, which needs
        // escaping.
        for (int k = 0; k < count; ++k, ++n)
            queue.add(n % 2 ? QStringLiteral("bus1") : QStringLiteral("bus 2"), 1 + n % 8, start + 1000 * n,
                      20 + n * 0.1, -5 + n * 0.25);
        output.readingsWaiting();
    };
    addReadings(20);
    ASSERT_TRUE(rig::spinUntil([&] { return queue.mark == queue.readings.size(); }, 30000));
    expectSame(queue.readings, readBack(influxd, QStringLiteral("farm")));

    // InfluxDB stops; the readings meanwhile wait in the queue and go once it is back.
    influxd.stop();
    int failures = 0;
    QObject::connect(&output, &station::InfluxOutput::writeFailed, [&] { ++failures; });
    addReadings(15);
    // A second failure shows that the output tries again by itself, as readingsWaiting() was
    // called only once since the stop.
    ASSERT_TRUE(rig::spinUntil([&] { return failures >= 2; }));
    EXPECT_EQ(queue.mark, 20u) << "nothing is taken from the queue while InfluxDB is away";
    // The ports and the folder were fixed when `influxd` was constructed, so the output's url
    // still holds and the first 20 points are still there.
    ASSERT_TRUE(influxd.start());
    ASSERT_TRUE(rig::spinUntil([&] { return queue.mark == queue.readings.size(); }, 30000));
    expectSame(queue.readings, readBack(influxd, QStringLiteral("farm")));
}

} // namespace
