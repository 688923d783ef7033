// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A trend's time axis with its ticks on round times of the clock on the wall (19:41:00, 19:41:10),
// as a reader counts them, rather than wherever the span happens to begin.

#include <cstdint>

namespace trend {

struct TimeAxis
{
    std::int64_t fromMs = 0;
    std::int64_t toMs = 0;
    std::int64_t stepMs = 0; // between two ticks: 1, 2, 5, 10, 15 or 30 s or min, or whole hours
    int tickCount = 0;       // one on each step, both ends included
};

// An axis over [fromMs, toMs], widened at both ends to whole steps of the smallest round step
// that needs at most `mostTicks` ticks. With `lengthMs` given and a whole number of steps, the
// axis keeps that length and ends at the step after `toMs`. `offsetMs`: the local clock's offset
// from UTC, where the steps are counted.
TimeAxis roundTimeAxis(std::int64_t fromMs, std::int64_t toMs, std::int64_t offsetMs, int mostTicks = 8,
                       std::int64_t lengthMs = 0);

} // namespace trend
