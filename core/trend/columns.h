// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a trend draws: a span of the ring reduced to one summary per pixel column, so that a
// drawing has at most two points a column however many readings the span holds, and the lines
// it makes, broken where a poll went unanswered.

#include "core/trend/reading_ring.h"

#include <cstdint>
#include <vector>

namespace trend {

// The summaries of `columns` equal stretches of the times [fromMs, toMs).
std::vector<Summary> reduceToColumns(const ReadingRing& ring, Series series, std::int64_t fromMs,
                                     std::int64_t toMs, int columns);
// The same, made again only from column `first` on in `reduced` (which has `columns` entries and
// was made for the same times): a drawing that grows at its right edge keeps the columns before.
void reduceColumnsFrom(const ReadingRing& ring, Series series, std::int64_t fromMs, std::int64_t toMs,
                       std::vector<Summary>& reduced, int first);
// The column that holds the time `ms`, or -1 / `columns` before and after the times.
int columnAt(std::int64_t fromMs, std::int64_t toMs, int columns, std::int64_t ms);

struct Point
{
    double ms;
    double value;
};
using Path = std::vector<Point>;

// The lines through the columns: each column's minimum and maximum at its middle, joined to the
// next column with a reading. A column holding an unanswered poll is joined to neither side, so a
// gap is never bridged; columns without any poll (polls sparser than pixels) are passed over.
std::vector<Path> columnPaths(const std::vector<Summary>& columns, std::int64_t fromMs, std::int64_t toMs);

} // namespace trend
