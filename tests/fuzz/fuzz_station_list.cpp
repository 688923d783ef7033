// SPDX-License-Identifier: GPL-3.0-or-later
// The station list of --station: "1,2,5-8".

#include "core/bus/station_list.h"
#include "fuzz_input.h"

#include <array>

using fuzz::require;

// Parses one fuzzed text as a station list and checks that stations come out exactly when the kind
// is Ok, each within 1 to 247 and none repeated.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const QString text = fuzz::fieldText(data, 2048);
    const bus::StationList list = bus::parseStationList(text);
    require(list.stations.empty() == (list.kind != bus::StationList::Kind::Ok));
    std::array<bool, 248> seen{};
    for (const std::uint8_t s : list.stations) {
        // The range test comes first, so && never indexes past the 248 entries.
        require(s >= 1 && s <= 247 && !seen[s]);
        seen[s] = true;
    }
    if (list.kind == bus::StationList::Kind::Twice)
        require(list.station >= 1 && list.station <= 247);
    return 0;
}
