// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/logging/reading_log.h"

#include "core/logging/row_format.h"
#include "core/measure/reading.h"

namespace logging {

// Keeps a log of readings as CSV or JSON lines on top of an AppendFile. Opening picks the format
// from the file name and gets the file ready for whole lines; each append then formats one reading
// that way. Rows and the CSV header are built from the same poll cells, so their columns stay in
// step.
LogFormat logFormatFor(const QString& path)
{
    return path.endsWith(QStringLiteral(".jsonl"), Qt::CaseInsensitive) ? LogFormat::JsonLines
                                                                        : LogFormat::Csv;
}

QString readingLine(LogFormat format, const measure::Reading& reading)
{
    const auto cells =
        pollCells(reading.time, reading.station, reading.display.texts[0], reading.display.texts[1]);
    return format == LogFormat::JsonLines ? jsonObject(cells) : csvValues(cells);
}

QString csvHeader()
{
    return csvNames(pollCells(QDateTime(), std::nullopt, std::nullopt, std::nullopt));
}

kinds::FileError ReadingLog::open(const QString& path)
{
    close();
    if (const kinds::FileError failure = m_file.open(path); failure.failed())
        return failure;
    m_path = path;
    m_format = logFormatFor(path);
    QByteArray start;
    // An unfinished last line is ended first, or the next reading would be joined to it.
    if (!m_file.endsWithNewline())
        start += '\n';
    // A file that already holds bytes gets no second header, so reopening a log just continues it.
    if (m_format == LogFormat::Csv && m_file.isEmpty())
        start += csvHeader().toUtf8() + '\n';
    if (!start.isEmpty()) {
        if (const kinds::FileError failure = m_file.append(start); failure.failed()) {
            // A log whose start could not be written is not left open, so isOpen() agrees with the
            // returned failure.
            m_file.close();
            return failure;
        }
    }
    return {};
}

void ReadingLog::close()
{
    m_file.close();
}

kinds::FileError ReadingLog::append(const measure::Reading& reading)
{
    return m_file.append((readingLine(m_format, reading) + QLatin1Char('\n')).toUtf8());
}

} // namespace logging
