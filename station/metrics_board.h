// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the station's metrics say: the latest reading of every sensor and the counts of how its
// requests ended, with a histogram of the response times, in Prometheus' text exposition format.
// The station's event thread notes readings and transactions; the metrics server renders from
// its own thread. Both go through one mutex, and a render takes the whole board at once, so a
// scrape never sees half an update.

#include "core/modbus/checked_master.h"
#include "core/modbus/line_statistics.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace station {

class MetricsBoard
{
public:
    explicit MetricsBoard(QString stationName);

    // A decoded poll of the sensor at `address` on `line`: moisture in percent, temperature in
    // degrees Celsius (either may be missing from a short answer).
    void noteReading(const QString& line, int address, std::optional<double> moisturePercent,
                     std::optional<double> temperatureCelsius, const QDateTime& time);
    // How one request to the sensor ended.
    void noteTransaction(const QString& line, int address, const modbus::Transaction& transaction);
    // A sensor no longer on the line (the file was read again): its series go.
    void forget(const QString& line, int address);

    // Every metric with its HELP and TYPE, in the text exposition format (version 0.0.4).
    QByteArray exposition() const;

    // The histogram's upper bounds, in seconds (and +Inf after them).
    static constexpr std::array<double, 10> kResponseBuckets = {0.005, 0.01, 0.025, 0.05, 0.1,
                                                                0.25,  0.5,  1,     2.5,  5};

private:
    struct Sensor
    {
        std::optional<double> moisture;
        std::optional<double> temperature;
        std::optional<double> timeSeconds;
        modbus::LineCounters counts;                                  // by the line's own counting rules
        std::array<std::uint64_t, kResponseBuckets.size()> buckets{}; // not cumulative
        std::uint64_t responses = 0;
        double responseSum = 0;
    };
    using Key = std::pair<QString, int>; // line, address

    QString m_station;
    mutable std::mutex m_mutex;
    std::map<Key, Sensor> m_sensors;
};

} // namespace station
