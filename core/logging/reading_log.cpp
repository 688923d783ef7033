// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/reading_log.h"

#include "logging/row_format.h"
#include "measure/reading.h"

namespace logging {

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

int ReadingLog::open(const QString& path)
{
    close();
    if (const int failure = m_file.open(path))
        return failure;
    m_path = path;
    m_format = logFormatFor(path);
    QByteArray start;
    if (!m_file.endsWithNewline())
        start += '\n';
    if (m_format == LogFormat::Csv && m_file.isEmpty())
        start += csvHeader().toUtf8() + '\n';
    if (!start.isEmpty()) {
        if (const int failure = m_file.append(start)) {
            m_file.close();
            return failure;
        }
    }
    return 0;
}

void ReadingLog::close()
{
    m_file.close();
}

int ReadingLog::append(const measure::Reading& reading)
{
    return m_file.append((readingLine(m_format, reading) + QLatin1Char('\n')).toUtf8());
}

} // namespace logging
