// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the command line's results and messages go: data on standard output as text for people,
// CSV with a header or one JSON object a line; messages and the progress line on standard error.

#include "cli/cli_options.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <vector>

namespace cli {

// One value of a result row: its column name, its text, and whether JSON shows it as a string
// (the window's texts) or as a number (registers, stations, addresses).
struct Cell
{
    QString name;
    QString value;
    bool isText = true;
};

// The time of an answer as ISO 8601 UTC with milliseconds.
QString timestampNow();

// A JSON string literal of the text, escaped.
QString jsonString(const QString& text);
// One JSON object of the cells, in their order, on one line (no newline). Made by hand: QJsonObject
// sorts its keys, and a record's columns keep the order the CSV has.
QString jsonObject(const std::vector<Cell>& cells);
// One CSV line of the values (quoted where a value needs it).
QString csvLine(const QStringList& values);

class Output
{
public:
    Output(OutputFormat format, std::FILE* data, std::FILE* messages, bool messagesToTerminal);

    // One result: the cells for csv and json, the sentence for text. CSV prints its header
    // before the first row, and again when the columns change.
    void row(const std::vector<Cell>& cells, const QString& sentence);
    // A message on standard error: "tr58h61-cli: ..." on a line of its own.
    void message(const QString& text);
    // The frames of --verbose.
    void trace(const QString& text);

    // The progress line, redrawn in place; shown only when standard error is a terminal.
    void progress(const QString& text);
    void endProgress();

private:
    void hideProgress();
    void showProgress();
    void writeText(std::FILE* to, const QString& text);

    OutputFormat m_format;
    std::FILE* m_data;
    std::FILE* m_messages;
    bool m_progressEnabled;
    QString m_progress;
    QStringList m_header;
};

} // namespace cli
