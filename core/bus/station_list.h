// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A list of stations on one bus as an operator types it: "1,2,5-8".

#include <QString>
#include <cstdint>
#include <vector>

namespace bus {

inline constexpr int kLowestStation = 1;
inline constexpr int kHighestStation = 247;

struct StationList
{
    enum class Kind
    {
        Ok,
        NotAStation, // `item` is neither a station nor a range of stations
        Downward,    // the range `item` runs downwards
        Twice,       // `station` is listed twice
    };
    Kind kind = Kind::Ok;
    std::vector<std::uint8_t> stations; // in the order given, each once; empty unless Ok
    QString item;
    int station = 0;
};

// Items joined by ',': a station N or a range A-B (A not above B), each 1..247, decimal digits
// only; no station twice.
StationList parseStationList(const QString& text);

// Whether the text is meant as a list (holds ',' or '-' after its first character) rather than
// one station, which follows the window's number rules.
bool looksLikeList(const QString& text);

} // namespace bus
