// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/modbus/line_statistics.h"

#include <algorithm>
#include <cmath>

namespace modbus {

void LineCounters::add(const Transaction& t, std::int64_t responseUs)
{
    using Status = Transaction::Status;
    ++requests;
    // The engine counts what it passed over on the way, also what a later attempt made good; a
    // request that ended on a bad CRC is one at least, whether or not the engine counted it.
    crcErrors += static_cast<std::uint64_t>(std::max(t.crcErrors, t.status == Status::BadCrc ? 1 : 0));
    foreignAnswers += static_cast<std::uint64_t>(std::max(0, t.foreignAnswers));
    echoes += static_cast<std::uint64_t>(std::max(0, t.echoes));
    switch (t.status) {
    case Status::Answered:
        ++answered;
        if (responseUs >= 0) {
            if (m_times.size() < kKeptTimes)
                m_times.push_back(responseUs);
            else
                m_times[m_next] = responseUs;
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

std::optional<std::int64_t> LineCounters::responseQuantileUs(double quantile) const
{
    if (m_times.empty())
        return std::nullopt;
    std::vector<std::int64_t> sorted = m_times;
    // The nearest rank: the smallest time at or above `quantile` of the requests.
    const std::size_t rank =
        std::min(sorted.size() - 1,
                 static_cast<std::size_t>(std::ceil(quantile * static_cast<double>(sorted.size()))) -
                     (quantile > 0 ? 1 : 0));
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(rank), sorted.end());
    return sorted[rank];
}

} // namespace modbus
