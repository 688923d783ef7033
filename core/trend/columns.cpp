// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/trend/columns.h"

#include <algorithm>

namespace trend {

namespace {

std::int64_t columnEdge(std::int64_t fromMs, std::int64_t toMs, int columns, int k)
{
    // In long double: 24 hours of milliseconds times a column count fits, but stays exact.
    return fromMs + static_cast<std::int64_t>(static_cast<long double>(toMs - fromMs) * k / columns);
}

} // namespace

std::vector<Summary> reduceToColumns(const ReadingRing& ring, Series series, std::int64_t fromMs,
                                     std::int64_t toMs, int columns)
{
    std::vector<Summary> out;
    if (columns <= 0 || toMs <= fromMs)
        return out;
    out.resize(static_cast<std::size_t>(columns));
    reduceColumnsFrom(ring, series, fromMs, toMs, out, 0);
    return out;
}

void reduceColumnsFrom(const ReadingRing& ring, Series series, std::int64_t fromMs, std::int64_t toMs,
                       std::vector<Summary>& reduced, int first)
{
    const int columns = static_cast<int>(reduced.size());
    if (columns == 0 || toMs <= fromMs)
        return;
    first = std::clamp(first, 0, columns);
    std::size_t start = ring.lowerBound(columnEdge(fromMs, toMs, columns, first));
    for (int k = first; k < columns; ++k) {
        const std::size_t end = k + 1 == columns ? ring.lowerBound(toMs)
                                                 : ring.lowerBound(columnEdge(fromMs, toMs, columns, k + 1));
        reduced[static_cast<std::size_t>(k)] = ring.summarize(series, start, end);
        start = end;
    }
}

int columnAt(std::int64_t fromMs, std::int64_t toMs, int columns, std::int64_t ms)
{
    if (ms < fromMs)
        return -1;
    if (ms >= toMs || toMs <= fromMs)
        return columns;
    int k = static_cast<int>(static_cast<long double>(ms - fromMs) * columns / (toMs - fromMs));
    // The edges are rounded down; the column is the last whose edge is at or before `ms`.
    while (k > 0 && columnEdge(fromMs, toMs, columns, k) > ms)
        --k;
    while (k + 1 < columns && columnEdge(fromMs, toMs, columns, k + 1) <= ms)
        ++k;
    return k;
}

std::vector<Path> columnPaths(const std::vector<Summary>& columns, std::int64_t fromMs, std::int64_t toMs)
{
    std::vector<Path> paths;
    const int count = static_cast<int>(columns.size());
    std::size_t points = 0; // at most two a column, in as many lines as there are gaps
    for (const Summary& c : columns)
        points += c.count > 0 ? 2 : 0;
    bool joinable = false; // the last path may go on into the next column
    for (int k = 0; k < count; ++k) {
        const Summary& c = columns[static_cast<std::size_t>(k)];
        if (c.count == 0) {
            // A column without a reading between two with one is only slower polling than pixels;
            // one with an unanswered poll in it is a gap.
            if (c.gaps > 0)
                joinable = false;
            continue;
        }
        const double middle = (static_cast<double>(columnEdge(fromMs, toMs, count, k)) +
                               static_cast<double>(columnEdge(fromMs, toMs, count, k + 1))) /
                              2;
        const bool alone = c.gaps > 0;
        if (!joinable || alone) {
            paths.emplace_back();
            paths.back().reserve(alone ? 2 : points);
        }
        paths.back().push_back(Point{middle, c.min});
        if (c.max != c.min)
            paths.back().push_back(Point{middle, c.max});
        joinable = !alone;
        points -= 2;
    }
    return paths;
}

} // namespace trend
