// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When each poll of a timed run is due. Poll k is due k intervals after the first, so a poll that
// starts late or takes longer than the interval is caught up with, and a run of a thousand polls
// takes a thousand intervals, not a thousand intervals plus every poll's own lateness. Behind by
// more than an interval, the schedule goes on from the late poll's start instead of firing a burst.

#include <algorithm>
#include <cstdint>

namespace measure {

class PollSchedule
{
public:
    explicit PollSchedule(std::int64_t intervalMs) : m_intervalMs(intervalMs) {}

    // A poll starts at `nowMs` (since the run began); returns when the next one is due.
    std::int64_t pollStarted(std::int64_t nowMs)
    {
        if (nowMs > m_due + m_intervalMs)
            m_due = nowMs;
        m_due += m_intervalMs;
        return m_due;
    }
    // The next poll waits until at least `ms` (a lost line being waited for).
    void notBefore(std::int64_t ms) { m_due = std::max(m_due, ms); }
    std::int64_t nextDue() const { return m_due; }

private:
    std::int64_t m_intervalMs;
    std::int64_t m_due = 0;
};

} // namespace measure
