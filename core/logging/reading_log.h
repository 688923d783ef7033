// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The log of answered polls: one line each, in the command line's poll format, CSV with the
// header time,station,moisture,temperature, or JSON lines for a name ending in .jsonl.

#include "core/logging/append_file.h"

#include <QString>

namespace measure {
struct Reading;
}

namespace logging {

enum class LogFormat
{
    Csv,
    JsonLines
};

// JSON lines for a name ending in ".jsonl" (any case), CSV for any other.
LogFormat logFormatFor(const QString& path);
// The reading's line without its newline, and the header a CSV starts with.
QString readingLine(LogFormat format, const measure::Reading& reading);
QString csvHeader();

class ReadingLog
{
public:
    // Opens `path` for appending, and writes the CSV header when it is empty.
    kinds::FileError open(const QString& path);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    const QString& path() const { return m_path; }
    LogFormat format() const { return m_format; }

    // One line for the reading (after a failure the file keeps only whole lines).
    kinds::FileError append(const measure::Reading& reading);

private:
    AppendFile m_file;
    QString m_path;
    LogFormat m_format = LogFormat::Csv;
};

} // namespace logging
