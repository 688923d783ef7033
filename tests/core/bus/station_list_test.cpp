// SPDX-License-Identifier: GPL-3.0-or-later
// Station lists as an operator types them for several sensors on one bus.

#include "core/bus/station_list.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using Kind = bus::StationList::Kind;

// Each case gives parseStationList one typed text and checks the outcome: the stations in typed
// order, or the kind of refusal with the item at fault. Stations and station number are compared
// for every kind, so a refused list has to come back without stations. Two plain tests cover
// looksLikeList and a range over the full 1 to 247.
struct ListCase
{
    const char* text;
    Kind kind;
    std::vector<int> stations; // for Ok
    const char* item;          // the item named in the refusal
    int station;               // for Twice
};

void PrintTo(const ListCase& c, std::ostream* out)
{
    *out << "'" << c.text << "'";
}

class StationListText : public ::testing::TestWithParam<ListCase>
{
};

TEST_P(StationListText, GivesTheStationsInOrderOrNamesTheBadItem)
{
    const ListCase& c = GetParam();
    // Decoded as UTF-8, so that the two bytes d9 a1 arrive as one Arabic-Indic digit, which must
    // not count as a 1.
    const bus::StationList list = bus::parseStationList(QString::fromUtf8(c.text));
    EXPECT_EQ(list.kind, c.kind);
    std::vector<int> stations(list.stations.begin(), list.stations.end());
    EXPECT_EQ(stations, c.stations);
    if (c.kind != Kind::Ok) {
        EXPECT_EQ(list.item, QString::fromUtf8(c.item));
    }
    EXPECT_EQ(list.station, c.station);
}

// 1,2,5-8 spreads to six stations. In 5,1-9 the repeat lies inside the range, so the item named is
// 1-9 and the station is 5. Leading zeros pass in 007 but not in 00001.
INSTANTIATE_TEST_SUITE_P(
    Texts, StationListText,
    ::testing::Values(
        ListCase{"1", Kind::Ok, {1}, "", 0}, ListCase{"1,2,5-8", Kind::Ok, {1, 2, 5, 6, 7, 8}, "", 0},
        ListCase{"8,3,1-2", Kind::Ok, {8, 3, 1, 2}, "", 0}, ListCase{"4-4", Kind::Ok, {4}, "", 0},
        ListCase{"247", Kind::Ok, {247}, "", 0}, ListCase{"007", Kind::Ok, {7}, "", 0},
        ListCase{"0", Kind::NotAStation, {}, "0", 0}, ListCase{"248", Kind::NotAStation, {}, "248", 0},
        ListCase{"1,,2", Kind::NotAStation, {}, "", 0}, ListCase{"1,", Kind::NotAStation, {}, "", 0},
        ListCase{"1-", Kind::NotAStation, {}, "1-", 0}, ListCase{"-3", Kind::NotAStation, {}, "-3", 0},
        ListCase{"1-2-3", Kind::NotAStation, {}, "1-2-3", 0}, ListCase{" 1", Kind::NotAStation, {}, " 1", 0},
        ListCase{"+1", Kind::NotAStation, {}, "+1", 0}, ListCase{"1.5", Kind::NotAStation, {}, "1.5", 0},
        ListCase{"\xd9\xa1", Kind::NotAStation, {}, "\xd9\xa1", 0}, // an Arabic-Indic one
        ListCase{"00001", Kind::NotAStation, {}, "00001", 0}, ListCase{"8-5", Kind::Downward, {}, "8-5", 0},
        ListCase{"1,2,2", Kind::Twice, {}, "2", 2}, ListCase{"1-4,3", Kind::Twice, {}, "3", 3},
        ListCase{"5,1-9", Kind::Twice, {}, "1-9", 5}));

TEST(StationListText, IsTakenForAListOnlyWithACommaOrARange)
{
    EXPECT_FALSE(bus::looksLikeList(QStringLiteral("12")));
    // A leading minus is a sign and makes no range.
    EXPECT_FALSE(bus::looksLikeList(QStringLiteral("-1")));
    EXPECT_FALSE(bus::looksLikeList(QStringLiteral("1.5")));
    EXPECT_TRUE(bus::looksLikeList(QStringLiteral("1,2")));
    EXPECT_TRUE(bus::looksLikeList(QStringLiteral("1-4")));
}

TEST(StationListText, TakesTheWholeBus)
{
    const bus::StationList list = bus::parseStationList(QStringLiteral("1-247"));
    ASSERT_EQ(list.kind, Kind::Ok);
    // front() and back() below need a list that is not empty.
    ASSERT_EQ(list.stations.size(), 247u);
    EXPECT_EQ(list.stations.front(), 1);
    EXPECT_EQ(list.stations.back(), 247);
}

} // namespace
