// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Each station's counters as its polls end: answered, time-outs, bad CRCs, exception answers,
// answers from another station, echoes, and the response time's median and 99th percentile over
// the last polls.

#include "core/modbus/line_statistics.h"
#include "station/line.h"

#include <QJsonObject>
#include <cstdint>
#include <map>

namespace station {

// The line's counting rules (modbus/line_statistics.h), with the station's JSON of them; `polls`
// is every request that ended.
struct StationCounters : modbus::LineCounters
{
    void add(const PollOutcome& outcome) { LineCounters::add(outcome.transaction, outcome.responseUs); }
    QJsonObject json() const;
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
