// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/metrics_board.h"

#include <algorithm>

namespace station {

namespace {

// The outcomes in the order they are said, with their counters.
constexpr std::pair<const char*, std::uint64_t modbus::LineCounters::*> kOutcomes[] = {
    {"ok", &modbus::LineCounters::answered},
    {"timeout", &modbus::LineCounters::timeouts},
    {"crc", &modbus::LineCounters::crcErrors},
    {"exception", &modbus::LineCounters::exceptions},
    {"wrong_station", &modbus::LineCounters::foreignAnswers},
    {"echo", &modbus::LineCounters::echoes}};

// Escapes a label's text for the exposition format. The backslash has to be replaced first: the
// later replacements add backslashes of their own, which would otherwise be doubled. A quote thus
// becomes a backslash and a quote, not two backslashes and a quote.
QByteArray labelValue(const QString& text)
{
    QByteArray value = text.toUtf8();
    value.replace('\\', "\\\\").replace('"', "\\\"").replace('\n', "\\n");
    return value;
}

// Fifteen digits: a ratio computed from percent (23.4 / 100) is said as 0.234.
QByteArray number(double value)
{
    return QByteArray::number(value, 'g', 15);
}

// Comes once per metric, ahead of its samples. The help text is appended unescaped, so it must
// hold no line break or backslash.
void header(QByteArray& out, const char* name, const char* type, const char* help)
{
    out.append("# HELP ").append(name).append(' ').append(help).append('\n');
    out.append("# TYPE ").append(name).append(' ').append(type).append('\n');
}

} // namespace

MetricsBoard::MetricsBoard(QString stationName) : m_station(std::move(stationName)) {}

void MetricsBoard::noteReading(const QString& line, int address, std::optional<double> moisturePercent,
                               std::optional<double> temperatureCelsius, const QDateTime& time)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // The entry is made on first use, so a sensor's reading and its transactions may be noted in
    // either order.
    Sensor& sensor = m_sensors[{line, address}];
    // A missing value overwrites the earlier one, so the gauge drops out of the next scrape
    // instead of repeating an old reading as if it were new.
    sensor.moisture = moisturePercent ? std::optional<double>(*moisturePercent / 100.0) : std::nullopt;
    sensor.temperature = temperatureCelsius;
    // Milliseconds become seconds with a fraction: 1500 ms is kept as 1.5.
    sensor.timeSeconds = static_cast<double>(time.toMSecsSinceEpoch()) / 1000.0;
}

void MetricsBoard::noteTransaction(const QString& line, int address, const modbus::Transaction& transaction)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    Sensor& sensor = m_sensors[{line, address}];
    sensor.counts.add(transaction);
    // A negative time marks a request without a measured answer: it has been passed to the
    // counters above but stays out of the histogram.
    if (transaction.responseUs >= 0) {
        const double seconds = static_cast<double>(transaction.responseUs) / 1e6;
        ++sensor.responses;
        sensor.responseSum += seconds;
        // Only the first bound that holds the time is raised; exposition() does the summing. 30000
        // us is 0.03 s, which passes 0.005, 0.01 and 0.025 and lands in 0.05. A time of 6 s fits
        // no bucket and shows only in responses, and so under +Inf.
        for (std::size_t b = 0; b < kResponseBuckets.size(); ++b) {
            if (seconds <= kResponseBuckets[b]) {
                ++sensor.buckets[b];
                break;
            }
        }
    }
}

void MetricsBoard::forget(const QString& line, int address)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Erasing an unknown key does nothing. A sensor noted again later starts with its counters at
    // zero.
    m_sensors.erase({line, address});
}

// Goes metric by metric and loops over the sensors inside each, because the format wants all
// samples of a metric together under its header. The ordered map gives the sensors in the same
// order at each scrape.
QByteArray MetricsBoard::exposition() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const QByteArray station = labelValue(m_station);
    const auto labels = [&](const Key& key) {
        return "station=\"" + station + "\",line=\"" + labelValue(key.first) + "\",address=\"" +
               QByteArray::number(key.second) + "\"";
    };
    QByteArray out;
    // The member pointer picks the field to print, so one loop serves all three gauges. A sensor
    // without that value gets no line, while the header is written even when no sensor has one.
    const auto gauge = [&](const char* name, const char* help, std::optional<double> Sensor::*value) {
        header(out, name, "gauge", help);
        for (const auto& [key, sensor] : m_sensors) {
            if (sensor.*value)
                out.append(name)
                    .append('{')
                    .append(labels(key))
                    .append("} ")
                    .append(number(*(sensor.*value)))
                    .append('\n');
        }
    };
    gauge("tr58h61_moisture_ratio",
          "Volumetric water content the sensor last read, as a ratio (percent / 100).", &Sensor::moisture);
    gauge("tr58h61_temperature_celsius", "Temperature of the sensor's PT100 element at its last reading.",
          &Sensor::temperature);
    gauge("tr58h61_reading_timestamp_seconds", "When the sensor's last reading was taken, in Unix time.",
          &Sensor::timeSeconds);

    header(out, "tr58h61_requests_total", "counter",
           "Requests to the sensor by how they ended (ok, timeout, exception); answers seen with a bad CRC, "
           "from another station, and echoes of the request.");
    for (const auto& [key, sensor] : m_sensors) {
        // An outcome is written at zero too, so its series exists before the first failure is
        // counted.
        for (const auto& [name, counter] : kOutcomes) {
            out.append("tr58h61_requests_total{").append(labels(key)).append(",outcome=\"").append(name);
            out.append("\"} ").append(QByteArray::number(sensor.counts.*counter)).append('\n');
        }
    }

    header(out, "tr58h61_response_seconds", "histogram",
           "Time from the request's last byte to the answer's last byte, answered requests.");
    for (const auto& [key, sensor] : m_sensors) {
        // The format wants each bucket to include the smaller ones, while the board stores them
        // apart: stored counts of 2, 0 and 3 are written as 2, 2 and 5.
        std::uint64_t cumulative = 0;
        for (std::size_t b = 0; b < kResponseBuckets.size(); ++b) {
            cumulative += sensor.buckets[b];
            out.append("tr58h61_response_seconds_bucket{").append(labels(key)).append(",le=\"");
            out.append(number(kResponseBuckets[b]))
                .append("\"} ")
                .append(QByteArray::number(cumulative))
                .append('\n');
        }
        // The +Inf bucket has to equal the count below, so both print responses, which also holds
        // the answers slower than the last bound.
        out.append("tr58h61_response_seconds_bucket{").append(labels(key)).append(",le=\"+Inf\"} ");
        out.append(QByteArray::number(sensor.responses)).append('\n');
        out.append("tr58h61_response_seconds_sum{").append(labels(key)).append("} ");
        out.append(number(sensor.responseSum)).append('\n');
        out.append("tr58h61_response_seconds_count{").append(labels(key)).append("} ");
        out.append(QByteArray::number(sensor.responses)).append('\n');
    }
    return out;
}

} // namespace station
