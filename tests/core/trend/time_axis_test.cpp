// SPDX-License-Identifier: GPL-3.0-or-later
// The trend's time axis ticks on round times of the local clock, whatever time the span begins.

#include "core/trend/time_axis.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kMinute = 60 * kSecond;
constexpr std::int64_t kHour = 60 * kMinute;
// 2027-01-06 19:40:47.250 UTC, an odd time to start from.
constexpr std::int64_t kOdd = 1'799'264'447'250;

struct AxisCase
{
    const char* name;
    std::int64_t lengthMs; // the span, kept when given (0: everything since the trend opened)
    std::int64_t shownMs;  // from the start to the end asked for
    std::int64_t offsetMs;
    std::int64_t stepMs;
    int tickCount;
};

class RoundTimeAxis : public ::testing::TestWithParam<AxisCase>
{
};

TEST_P(RoundTimeAxis, TicksFallOnRoundTimes)
{
    const AxisCase& c = GetParam();
    const std::int64_t to = kOdd + c.shownMs;
    const trend::TimeAxis axis = trend::roundTimeAxis(kOdd, to, c.offsetMs, 8, c.lengthMs);
    EXPECT_EQ(axis.stepMs, c.stepMs);
    EXPECT_EQ(axis.tickCount, c.tickCount);
    EXPECT_EQ((axis.fromMs + c.offsetMs) % c.stepMs, 0) << "the first tick on a round time";
    EXPECT_EQ(axis.toMs - axis.fromMs, c.stepMs * (c.tickCount - 1)) << "a tick on every step";
    EXPECT_GE(axis.toMs, to);
    if (c.lengthMs > 0)
        EXPECT_EQ(axis.toMs - axis.fromMs, c.lengthMs) << "the span keeps its length";
    else
        EXPECT_LE(axis.fromMs, kOdd);
    EXPECT_LE(axis.tickCount, 8);
}

INSTANTIATE_TEST_SUITE_P(
    Spans, RoundTimeAxis,
    ::testing::Values(AxisCase{"OneMinute", kMinute, kMinute, 0, 10 * kSecond, 7},
                      AxisCase{"FiveMinutes", 5 * kMinute, 5 * kMinute, 0, kMinute, 6},
                      AxisCase{"FifteenMinutes", 15 * kMinute, 15 * kMinute, 0, 5 * kMinute, 4},
                      AxisCase{"AnHour", kHour, kHour, 0, 10 * kMinute, 7},
                      AxisCase{"AnHourHalfAnHourEastOfUtc", kHour, kHour, 30 * kMinute, 10 * kMinute, 7},
                      AxisCase{"FortySecondsSinceOpened", 0, 40 * kSecond, 0, 10 * kSecond, 6},
                      AxisCase{"ThreeHoursSinceOpened", 0, 3 * kHour, 0, 30 * kMinute, 8},
                      AxisCase{"AWeekSinceOpened", 0, 7 * 24 * kHour, 0, 2 * 24 * kHour, 5},
                      AxisCase{"NothingYet", 0, 0, 0, kSecond, 2}),
    [](const ::testing::TestParamInfo<AxisCase>& info) { return std::string(info.param.name); });

} // namespace
