// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/bus/station_list.h"

#include <QStringList>
#include <array>

namespace bus {

namespace {

// A station from decimal digits; nothing for anything else or out of range.
int stationNumber(const QString& text)
{
    // At most three digits keeps the value within 999, so the sum cannot overflow. Leading zeros
    // count: "007" is 7, "0007" is refused.
    if (text.isEmpty() || text.size() > 3)
        return -1;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value >= kLowestStation && value <= kHighestStation ? value : -1;
}

} // namespace

// The dash is looked for from the second character, so "-5" is no list but "5-" is.
bool looksLikeList(const QString& text)
{
    return text.indexOf(QLatin1Char(','), 0) >= 0 || text.indexOf(QLatin1Char('-'), 1) >= 0;
}

StationList parseStationList(const QString& text)
{
    StationList list;
    std::array<bool, kHighestStation + 1> seen{};
    // Drops the stations gathered so far, so a refused list is empty.
    const auto fail = [&list](StationList::Kind kind, const QString& item, int station) {
        list.stations.clear();
        list.kind = kind;
        list.item = item;
        list.station = station;
        return list;
    };
    // The split keeps empty items, so "1,,2", a trailing comma and an empty text are refused as
    // NotAStation.
    for (const QString& item : text.split(QLatin1Char(','))) {
        const int dash = item.indexOf(QLatin1Char('-'));
        // Only the first dash splits: "1-2-3" leaves "2-3" as the end, which is no station.
        const int first = stationNumber(dash < 0 ? item : item.left(dash));
        const int last = dash < 0 ? first : stationNumber(item.mid(dash + 1));
        if (first < 0 || last < 0)
            return fail(StationList::Kind::NotAStation, item, 0);
        if (last < first)
            return fail(StationList::Kind::Downward, item, 0);
        for (int s = first; s <= last; ++s) {
            // Overlapping ranges are caught too: "1-5,4" fails with item "4" and station 4.
            if (seen[static_cast<std::size_t>(s)])
                return fail(StationList::Kind::Twice, item, s);
            seen[static_cast<std::size_t>(s)] = true;
            list.stations.push_back(static_cast<std::uint8_t>(s));
        }
    }
    return list;
}

} // namespace bus
