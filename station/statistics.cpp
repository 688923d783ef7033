// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/statistics.h"

#include <algorithm>
#include <cmath>

namespace station {

void StationCounters::add(const PollOutcome& outcome)
{
    using Status = modbus::Transaction::Status;
    const modbus::Transaction& t = outcome.transaction;
    ++polls;
    // The engine counts what it passed over on the way; a request that ended on a bad CRC is one
    // at least, whether or not the engine counted it.
    crcErrors += static_cast<std::uint64_t>(std::max(t.crcErrors, t.status == Status::BadCrc ? 1 : 0));
    foreignAnswers += static_cast<std::uint64_t>(std::max(0, t.foreignAnswers));
    echoes += static_cast<std::uint64_t>(std::max(0, t.echoes));
    switch (t.status) {
    case Status::Answered:
        ++answered;
        if (outcome.responseUs >= 0) {
            if (m_times.size() < kKeptTimes)
                m_times.push_back(outcome.responseUs);
            else
                m_times[m_next] = outcome.responseUs;
            m_next = (m_next + 1) % kKeptTimes;
        }
        break;
    case Status::NoAnswer:
        ++timeouts;
        break;
    case Status::Exception:
        ++exceptions;
        break;
    case Status::Malformed:
        ++malformed;
        break;
    default:
        break;
    }
}

std::optional<std::int64_t> StationCounters::responseQuantileUs(double quantile) const
{
    if (m_times.empty())
        return std::nullopt;
    std::vector<std::int64_t> sorted = m_times;
    // The nearest rank: the smallest time at or above `quantile` of the polls.
    const std::size_t rank =
        std::min(sorted.size() - 1,
                 static_cast<std::size_t>(std::ceil(quantile * static_cast<double>(sorted.size()))) -
                     (quantile > 0 ? 1 : 0));
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(rank), sorted.end());
    return sorted[rank];
}

QJsonObject StationCounters::json() const
{
    QJsonObject o;
    o[QStringLiteral("polls")] = static_cast<qint64>(polls);
    o[QStringLiteral("answered")] = static_cast<qint64>(answered);
    o[QStringLiteral("timeouts")] = static_cast<qint64>(timeouts);
    o[QStringLiteral("crc_errors")] = static_cast<qint64>(crcErrors);
    o[QStringLiteral("exceptions")] = static_cast<qint64>(exceptions);
    o[QStringLiteral("foreign_answers")] = static_cast<qint64>(foreignAnswers);
    o[QStringLiteral("echoes")] = static_cast<qint64>(echoes);
    o[QStringLiteral("malformed")] = static_cast<qint64>(malformed);
    const auto median = responseQuantileUs(0.5);
    const auto p99 = responseQuantileUs(0.99);
    o[QStringLiteral("response_median_ms")] =
        median ? QJsonValue(static_cast<double>(*median) / 1000.0) : QJsonValue();
    o[QStringLiteral("response_p99_ms")] =
        p99 ? QJsonValue(static_cast<double>(*p99) / 1000.0) : QJsonValue();
    return o;
}

const StationCounters* Statistics::find(const QString& line, std::uint8_t address) const
{
    const auto it = m_stations.find({line, address});
    return it == m_stations.end() ? nullptr : &it->second;
}

void Statistics::forgetLine(const QString& line)
{
    for (auto it = m_stations.begin(); it != m_stations.end();)
        it = it->first.first == line ? m_stations.erase(it) : std::next(it);
}

} // namespace station
