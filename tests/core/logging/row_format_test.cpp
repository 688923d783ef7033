// SPDX-License-Identifier: GPL-3.0-or-later
// A poll's row as the command line prints it and the window's log appends it.

#include "core/logging/row_format.h"
#include "qt_printers.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Turns one poll's time, station and readings into cells with pollCells, then renders those same
// cells as CSV names, CSV values and a JSON object, comparing each with the text written out in
// the table. Each table entry runs through PollRow with the fixed time kTime. A separate test
// covers the time text alone.
struct PollRowCase
{
    const char* what;
    std::optional<int> station;
    // A missing value keeps its place in the row: an empty field in CSV, null in JSON. Readings
    // are texts, so "24.0" keeps its zero and is quoted in JSON, while the station stays a bare
    // number.
    std::optional<QString> moisture;
    std::optional<QString> temperature;
    const char* csv;
    const char* json;
};

class PollRow : public testing::TestWithParam<PollRowCase>
{
};

const QDateTime kTime = QDateTime(QDate(2026, 12, 31), QTime(16, 4, 33, 250), Qt::UTC);

TEST_P(PollRow, CsvAndJsonLines)
{
    const PollRowCase& c = GetParam();
    const auto cells = logging::pollCells(kTime, c.station, c.moisture, c.temperature);
    EXPECT_EQ(logging::csvNames(cells), QStringLiteral("time,station,moisture,temperature"));
    EXPECT_EQ(logging::csvValues(cells), QString::fromUtf8(c.csv));
    const QString json = logging::jsonObject(cells);
    EXPECT_EQ(json, QString::fromUtf8(c.json));
    // Parsing guards against a slip in the expected text itself, which the comparison above would
    // let through.
    QJsonParseError error;
    QJsonDocument::fromJson(json.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PollRow,
    testing::Values(
        PollRowCase{
            "both", 1, QStringLiteral("24.0"), QStringLiteral("18.5"), "2026-12-31T16:04:33.250Z,1,24.0,18.5",
            R"({"time":"2026-12-31T16:04:33.250Z","station":1,"moisture":"24.0","temperature":"18.5"})"},
        PollRowCase{
            "negative temperature", 247, QStringLiteral("0.0"), QStringLiteral("-12.3"),
            "2026-12-31T16:04:33.250Z,247,0.0,-12.3",
            R"({"time":"2026-12-31T16:04:33.250Z","station":247,"moisture":"0.0","temperature":"-12.3"})"},
        PollRowCase{
            "temperature only", 3, std::nullopt, QStringLiteral("21.0"), "2026-12-31T16:04:33.250Z,3,,21.0",
            R"({"time":"2026-12-31T16:04:33.250Z","station":3,"moisture":null,"temperature":"21.0"})"},
        PollRowCase{
            "station not a byte", std::nullopt, QStringLiteral("5.5"), std::nullopt,
            "2026-12-31T16:04:33.250Z,,5.5,",
            R"({"time":"2026-12-31T16:04:33.250Z","station":null,"moisture":"5.5","temperature":null})"}),
    [](const testing::TestParamInfo<PollRowCase>& info) {
        std::string name = info.param.what;
        // GoogleTest does not accept spaces in the names of parameterized tests.
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST(RowTime, UtcWithMillisecondsFromAnyZone)
{
    // Eight hours ahead, the local clock reads 2027-01-01 00:04:33.250, so text made without
    // converting to UTC would show even the wrong year.
    const QDateTime local = kTime.toOffsetFromUtc(8 * 3600);
    EXPECT_EQ(logging::timestampText(local), QStringLiteral("2026-12-31T16:04:33.250Z"));
    EXPECT_EQ(logging::timestampText(QDateTime(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC)),
              QStringLiteral("2027-01-01T00:00:00.000Z"));
}

} // namespace
