// SPDX-License-Identifier: GPL-3.0-or-later
// A timed run keeps to its schedule: late starts and long polls are caught up with, so the run's
// length is its polls times the interval, and a stall does not turn into a burst of polls.

#include "core/measure/poll_schedule.h"

#include <cctype>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct ScheduleCase
{
    const char* name;
    std::int64_t intervalMs;
    std::vector<std::int64_t> lateness; // how late each poll starts after it was due
    std::vector<std::int64_t> due;      // when each following poll is due
};

class Schedule : public testing::TestWithParam<ScheduleCase>
{
};

TEST_P(Schedule, EachPollIsDueFromTheFirstsStart)
{
    const ScheduleCase& c = GetParam();
    measure::PollSchedule schedule(c.intervalMs);
    std::int64_t due = 0;
    for (std::size_t k = 0; k < c.lateness.size(); ++k) {
        due = schedule.pollStarted(due + c.lateness[k]);
        EXPECT_EQ(due, c.due[k]) << c.name << ", poll " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Schedule,
    testing::Values(ScheduleCase{"on time", 50, {0, 0, 0}, {50, 100, 150}},
                    // A timer that wakes a little late every time must not add it up.
                    ScheduleCase{"a little late each time", 50, {0, 2, 3, 1, 4}, {50, 100, 150, 200, 250}},
                    // A poll that took a whole interval is caught up with at once.
                    ScheduleCase{"one poll an interval late", 50, {0, 50, 0}, {50, 100, 150}},
                    // Behind by more than an interval: start again from then, no burst.
                    ScheduleCase{"a stall", 50, {0, 130, 0}, {50, 230, 280}}),
    [](const testing::TestParamInfo<ScheduleCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(Schedule, AThousandLatePollsTakeAThousandIntervals)
{
    measure::PollSchedule schedule(50);
    std::int64_t due = 0;
    for (int k = 0; k < 1000; ++k)
        due = schedule.pollStarted(due + (k % 7)); // wakes 0 to 6 ms late
    EXPECT_EQ(due, 50 * 1000);
}

TEST(Schedule, AWaitForTheLinePushesTheNextPollBack)
{
    measure::PollSchedule schedule(50);
    schedule.pollStarted(0);
    schedule.notBefore(200);
    EXPECT_EQ(schedule.nextDue(), 200);
    schedule.notBefore(100);
    EXPECT_EQ(schedule.nextDue(), 200) << "an earlier time never brings it forward";
}

} // namespace
