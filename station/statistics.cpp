// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/statistics.h"

namespace station {

// Turns a station's counters into JSON and keeps the map of stations they live in. Counts are cast
// to qint64 because QJsonValue has no unsigned 64-bit constructor. Entries are keyed by line name
// and address, so dropping a line means walking the map.
QJsonObject StationCounters::json() const
{
    QJsonObject o;
    o[QStringLiteral("polls")] = static_cast<qint64>(requests);
    o[QStringLiteral("answered")] = static_cast<qint64>(answered);
    o[QStringLiteral("timeouts")] = static_cast<qint64>(timeouts);
    o[QStringLiteral("crc_errors")] = static_cast<qint64>(crcErrors);
    o[QStringLiteral("exceptions")] = static_cast<qint64>(exceptions);
    o[QStringLiteral("foreign_answers")] = static_cast<qint64>(foreignAnswers);
    o[QStringLiteral("echoes")] = static_cast<qint64>(echoes);
    o[QStringLiteral("malformed")] = static_cast<qint64>(malformed);
    const auto median = responseQuantileUs(0.5);
    const auto p99 = responseQuantileUs(0.99);
    // Microseconds become fractional milliseconds, 12500 giving 12.5; without a quantile the field
    // stays present as null.
    o[QStringLiteral("response_median_ms")] =
        median ? QJsonValue(static_cast<double>(*median) / 1000.0) : QJsonValue();
    o[QStringLiteral("response_p99_ms")] =
        p99 ? QJsonValue(static_cast<double>(*p99) / 1000.0) : QJsonValue();
    return o;
}

const StationCounters* Statistics::find(const QString& line, std::uint8_t address) const
{
    // The pointer refers into the map: adding stations leaves it valid, erasing its line does not.
    const auto it = m_stations.find({line, address});
    return it == m_stations.end() ? nullptr : &it->second;
}

void Statistics::forgetLine(const QString& line)
{
    for (auto it = m_stations.begin(); it != m_stations.end();)
        it = it->first.first == line ? m_stations.erase(it) : std::next(it);
}

} // namespace station
