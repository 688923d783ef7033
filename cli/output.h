// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the command line's results and messages go: data on standard output as text for people,
// CSV with a header or one JSON object a line; messages and the progress line on standard error.

#include "cli/cli_options.h"
#include "core/logging/row_format.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <vector>

namespace cli {

// The row formats are the core's, shared with the window's log.
using logging::Cell;
using logging::csvLine;
using logging::jsonObject;
using logging::jsonString;

// The time of an answer as ISO 8601 UTC with milliseconds.
QString timestampNow();

class Output
{
public:
    Output(OutputFormat format, std::FILE* data, std::FILE* messages, bool messagesToTerminal);

    // One result: the cells for csv and json, the sentence for text. CSV prints its header
    // before the first row, unless standard output is a file that already holds data, and again
    // when the columns change.
    void row(const std::vector<Cell>& cells, const QString& sentence);
    // Rows from here on lead with these cells, and in text with the prefix ("station 2: "): for
    // a command gone through once for each station of a list, or each rate.
    void setLead(const std::vector<Cell>& cells, const QString& prefix)
    {
        m_lead = cells;
        m_leadText = prefix;
    }
    // With --format influx: the tags of each poll's line (the computer, the line), and the
    // address of a row without a station; the time stamps' precision.
    void setInfluxTags(const QString& station, const QString& line, int address,
                       logging::InfluxPrecision precision)
    {
        m_influx = {station, line, address, {}, {}, 0};
        m_influxPrecision = precision;
    }
    // A row for csv and json alone, and a line for text alone: a poll of several stations
    // gives one row per station, and one line per round.
    void rowData(const std::vector<Cell>& cells);
    void text(const QString& line);
    // A message on standard error: "tr58h61-cli: ..." on a line of its own.
    void message(const QString& text);
    // Lines of their own on standard error: the frames of --verbose, the line's statistics.
    void trace(const QString& text);

    // Standard output could not be written: the rest of the data is not tried, and the message
    // was given (none for a reader that went away).
    bool failed() const { return m_dataError != 0; }

    // The progress line, redrawn in place; shown only when standard error is a terminal.
    void progress(const QString& text);
    void endProgress();

private:
    void hideProgress();
    void showProgress();
    void writeText(std::FILE* to, const QString& text);
    QString influxRow(const std::vector<Cell>& cells) const;

    OutputFormat m_format;
    std::FILE* m_data;
    std::FILE* m_messages;
    bool m_progressEnabled;
    QString m_progress;
    QString m_header;
    bool m_headerWritten = false; // the file held data before
    int m_dataError = 0;
    logging::InfluxPoint m_influx;
    logging::InfluxPrecision m_influxPrecision = logging::InfluxPrecision::Nanoseconds;
    std::vector<Cell> m_lead;
    QString m_leadText;
};

} // namespace cli
