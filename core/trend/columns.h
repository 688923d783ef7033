// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a trend draws: a span of the ring reduced to one summary per pixel column, so that a
// drawing has at most two points a column however many readings the span holds, and the lines
// it makes, broken where a poll went unanswered.

#include "trend/reading_ring.h"

#include <cstdint>
#include <vector>

namespace trend {

// The summaries of `columns` equal stretches of the times [fromMs, toMs).
std::vector<Summary> reduceToColumns(const ReadingRing& ring, Series series, std::int64_t fromMs,
                                     std::int64_t toMs, int columns);

struct Point
{
    double ms;
    double value;
};
using Path = std::vector<Point>;

// The lines through the columns: each column's minimum and maximum at its middle, joined to its
// neighbours. A column holding an unanswered poll is joined to neither, so a gap is never
// bridged; an empty column ends a line.
std::vector<Path> columnPaths(const std::vector<Summary>& columns, std::int64_t fromMs, std::int64_t toMs);

} // namespace trend
