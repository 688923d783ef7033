// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Each station's counters as its polls end: answered, time-outs, bad CRCs, exception answers,
// answers from another station, echoes, and the response time's median and 99th percentile over
// the last polls.

#include "station/line.h"

#include <QJsonObject>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace station {

struct StationCounters
{
    std::uint64_t polls = 0;
    std::uint64_t answered = 0;
    std::uint64_t timeouts = 0;
    std::uint64_t crcErrors = 0;
    std::uint64_t exceptions = 0;
    std::uint64_t foreignAnswers = 0;
    std::uint64_t echoes = 0;
    std::uint64_t malformed = 0;

    void add(const PollOutcome& outcome);
    // Over the last kKeptTimes answered polls; nothing before the first.
    std::optional<std::int64_t> responseQuantileUs(double quantile) const;
    QJsonObject json() const;

    static constexpr std::size_t kKeptTimes = 1000;

private:
    std::vector<std::int64_t> m_times; // a ring of the last response times
    std::size_t m_next = 0;
};

class Statistics
{
public:
    void add(const PollOutcome& outcome) { m_stations[{outcome.line, outcome.address}].add(outcome); }
    const StationCounters* find(const QString& line, std::uint8_t address) const;
    // Forgets the stations of a line no longer configured.
    void forgetLine(const QString& line);
    const std::map<std::pair<QString, int>, StationCounters>& stations() const { return m_stations; }

private:
    std::map<std::pair<QString, int>, StationCounters> m_stations;
};

} // namespace station
