// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/trend/time_axis.h"

#include <algorithm>
#include <iterator>

namespace trend {

namespace {

constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kMinute = 60 * kSecond;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kSteps[] = {kSecond,      2 * kSecond,  5 * kSecond, 10 * kSecond, 15 * kSecond,
                                   30 * kSecond, kMinute,      2 * kMinute, 5 * kMinute,  10 * kMinute,
                                   15 * kMinute, 30 * kMinute, kHour,       2 * kHour,    3 * kHour,
                                   6 * kHour,    12 * kHour,   24 * kHour};

// Rounding towards minus and plus infinity, for times before 1970 too.
std::int64_t floorTo(std::int64_t value, std::int64_t step)
{
    // Division truncates towards zero, so a negative value may need one step less: -1500 by 1000
    // gives q = -1, then -2000.
    const std::int64_t q = value / step;
    return (q * step > value ? q - 1 : q) * step;
}

std::int64_t ceilTo(std::int64_t value, std::int64_t step)
{
    return -floorTo(-value, step);
}

} // namespace

TimeAxis roundTimeAxis(std::int64_t fromMs, std::int64_t toMs, std::int64_t offsetMs, int mostTicks,
                       std::int64_t lengthMs)
{
    // An empty or reversed span becomes 1 ms long, and at least two ticks keep the divisor
    // mostTicks - 1 above zero.
    toMs = std::max(toMs, fromMs + 1);
    mostTicks = std::max(mostTicks, 2);
    const std::int64_t from = fromMs + offsetMs;
    const std::int64_t to = toMs + offsetMs;
    const auto steps = [from, to](std::int64_t step) {
        return (ceilTo(to, step) - floorTo(from, step)) / step;
    };
    // kSteps ascends, so the first match is the smallest step; the added 1 counts the tick at the
    // far end.
    const auto* fitting = std::find_if(std::begin(kSteps), std::end(kSteps),
                                       [&](std::int64_t step) { return steps(step) + 1 <= mostTicks; });
    // Longer than the round steps reach: whole days.
    const std::int64_t day = kSteps[std::size(kSteps) - 1];
    // For 20 days with 8 ticks, 20 / 7 days is rounded up to 3.
    const std::int64_t step =
        fitting != std::end(kSteps) ? *fitting : ceilTo(steps(day) * day / (mostTicks - 1), day);
    TimeAxis axis;
    axis.stepMs = step;
    axis.toMs = ceilTo(to, step) - offsetMs;
    // For 19:41:03 to 19:42:03 with 8 ticks the step is 10 s and the end 19:42:10; a lengthMs of
    // 60000 then starts the axis at 19:41:10, while without it the start is 19:41:00.
    axis.fromMs =
        lengthMs > 0 && lengthMs % step == 0 ? axis.toMs - lengthMs : floorTo(from, step) - offsetMs;
    axis.tickCount = static_cast<int>((axis.toMs - axis.fromMs) / step) + 1;
    return axis;
}

} // namespace trend
