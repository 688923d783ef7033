// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/logging/row_format.h"

namespace logging {

// Turns results into single lines of text for other programs, none with its newline. A poll
// becomes a row of cells, and the JSON and CSV writers both work from such cells, so the two
// formats share names and column order. The InfluxDB line takes its own path, straight from a
// point with numeric values, and has its own escaping.
QString timestampText(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// Goes through the text one UTF-16 unit at a time. A character outside the basic plane is two
// units, both copied as they are, so the pair stays whole.
QString jsonString(const QString& text)
{
    QString out;
    // Room for the text and its two quotes; escapes make the string grow beyond this.
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// Names and text cells are escaped, but a raw cell goes in exactly as given, so whoever fills one
// must supply valid JSON such as a number or a nested object.
QString jsonObject(const std::vector<Cell>& cells)
{
    QString out = QStringLiteral("{");
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        out += jsonString(cells[i].name) + QLatin1Char(':');
        if (cells[i].isText)
            out += jsonString(cells[i].value);
        else
            out += cells[i].value.isEmpty() ? QStringLiteral("null") : cells[i].value;
    }
    out += QLatin1Char('}');
    return out;
}

QString csvLine(const QStringList& values)
{
    QStringList cells;
    for (const QString& value : values) {
        // These are the characters that would otherwise split a cell or a row, or be read as
        // quoting.
        const bool needsQuotes = value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"')) ||
                                 value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
        if (!needsQuotes) {
            cells << value;
            continue;
        }
        QString cell = value;
        // Inner quotes are doubled before the outer ones are added, so that the outer ones stay
        // single: 5" pipe becomes "5"" pipe".
        cell.replace(QLatin1Char('"'), QLatin1String("\"\""));
        cells << QLatin1Char('"') + cell + QLatin1Char('"');
    }
    return cells.join(QLatin1Char(','));
}

QString csvNames(const std::vector<Cell>& cells)
{
    QStringList names;
    for (const Cell& cell : cells)
        names << cell.name;
    return csvLine(names);
}

QString csvValues(const std::vector<Cell>& cells)
{
    QStringList values;
    for (const Cell& cell : cells)
        values << cell.value;
    return csvLine(values);
}

std::vector<Cell> pollCells(const QDateTime& time, std::optional<int> station,
                            const std::optional<QString>& moisture, const std::optional<QString>& temperature)
{
    // A value that did not arrive is a raw empty cell: nothing in CSV, null in JSON.
    const auto shown = [](const char* name, const std::optional<QString>& text) {
        // A text that arrived but is empty remains a text cell, so JSON shows "" for it and null
        // for a missing one; in CSV the two look alike.
        return text ? Cell{QString::fromLatin1(name), *text, true}
                    : Cell{QString::fromLatin1(name), {}, false};
    };
    return {Cell{QStringLiteral("time"), timestampText(time), true},
            Cell{QStringLiteral("station"), station ? QString::number(*station) : QString(), false},
            shown("moisture", moisture), shown("temperature", temperature)};
}

namespace {

// A tag value with the characters the line protocol gives a meaning escaped.
QString influxTag(const QString& value)
{
    QString escaped;
    for (const QChar c : value) {
        if (c == QLatin1Char(',') || c == QLatin1Char('=') || c == QLatin1Char(' ') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        // A line break would end the line: it stands as a space.
        escaped += c == QLatin1Char('\n') || c == QLatin1Char('\r') ? QLatin1Char(' ') : c;
    }
    // The line protocol has no empty tag values, so a dash holds the place.
    return escaped.isEmpty() ? QStringLiteral("-") : escaped;
}

} // namespace

QString influxLine(const InfluxPoint& point, InfluxPrecision precision)
{
    QStringList fields;
    // Fifteen significant digits keep a decimal value as it was meant: 23.1 is written as 23.1,
    // not 23.100000000000001. A missing value leaves its field out altogether.
    if (point.moisture)
        fields << QStringLiteral("moisture=") + QString::number(*point.moisture, 'g', 15);
    if (point.temperature)
        fields << QStringLiteral("temperature=") + QString::number(*point.temperature, 'g', 15);
    if (fields.isEmpty())
        return {};
    // The point's milliseconds are scaled by a million: 1500 ms becomes 1500000000 ns. In 64 bits
    // the product holds for times up to the year 2262.
    const qint64 time = precision == InfluxPrecision::Nanoseconds ? point.timeMs * 1000000 : point.timeMs;
    return QStringLiteral("tr58h61,station=%1,line=%2,address=%3 %4 %5")
        .arg(influxTag(point.station), influxTag(point.line))
        .arg(point.address)
        .arg(fields.join(QLatin1Char(',')))
        .arg(time);
}

} // namespace logging
