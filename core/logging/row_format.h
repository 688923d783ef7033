// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Result rows as machines read them, the same from the command line and from the window's log:
// CSV lines, and JSON objects one a line, with times in ISO 8601 UTC with milliseconds.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace logging {

// One value of a result row: its column name, its text, and whether JSON shows it as a string
// (the window's texts) or as it stands (registers, stations, addresses, nested objects). A raw
// value that is empty is JSON's null.
struct Cell
{
    QString name;
    QString value;
    bool isText = true;
};

// "2026-12-31T16:04:33.250Z"
QString timestampText(const QDateTime& time);

// A JSON string literal of the text, escaped.
QString jsonString(const QString& text);
// One JSON object of the cells, in their order, on one line (no newline). Made by hand: QJsonObject
// sorts its keys, and a row's columns keep the order the CSV has.
QString jsonObject(const std::vector<Cell>& cells);
// One CSV line of the values (quoted where a value needs it), no newline.
QString csvLine(const QStringList& values);
// The cells' names, and their values, as CSV lines.
QString csvNames(const std::vector<Cell>& cells);
QString csvValues(const std::vector<Cell>& cells);

// The row of one answered poll: time, station, moisture, temperature, the values as the read-outs
// show them. What did not arrive is empty (null in JSON).
std::vector<Cell> pollCells(const QDateTime& time, std::optional<int> station,
                            const std::optional<QString>& moisture,
                            const std::optional<QString>& temperature);

// One reading in InfluxDB's line protocol: measurement tr58h61, the tags station (the computer or
// field station), line and address, the fields moisture (percent) and temperature (degrees
// Celsius), and the time last.
struct InfluxPoint
{
    QString station;
    QString line;
    int address = 0;
    std::optional<double> moisture;
    std::optional<double> temperature;
    qint64 timeMs = 0; // Unix time
};

enum class InfluxPrecision
{
    Nanoseconds,
    Milliseconds,
};

// The point's line, no newline; empty when it has no field (a line without one is refused).
QString influxLine(const InfluxPoint& point, InfluxPrecision precision);

} // namespace logging
