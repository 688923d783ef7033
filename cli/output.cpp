// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output.h"

#include "core/text/translated.h"

#include <QDateTime>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace cli {

namespace {

// Back to the start of the line and clear it.
const char* const kClearLine = "\r\033[K";

} // namespace

QString timestampNow()
{
    return logging::timestampText(QDateTime::currentDateTimeUtc());
}

Output::Output(OutputFormat format, std::FILE* data, std::FILE* messages, bool messagesToTerminal)
    : m_format(format), m_data(data), m_messages(messages), m_progressEnabled(messagesToTerminal)
{
    // Appended to a file that already holds data (">> trial.csv"): its header is there.
    struct stat info;
    // A pipe, a terminal, an empty file or a failed fstat all leave this false, so the first CSV
    // row then brings its header.
    m_headerWritten = ::fstat(fileno(data), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

void Output::writeText(std::FILE* to, const QString& text)
{
    // Only data is dropped after a failed write; messages still go out. Because m_dataError is set
    // before message() is called below, a failure cannot be reported twice or recurse, even if
    // both streams were the same.
    if (to == m_data && m_dataError != 0)
        return;
    const QByteArray bytes = text.toUtf8();
    // Cleared so that an error left by an earlier call is not taken for this write's; a failure
    // that sets no errno is recorded as EIO.
    errno = 0;
    const bool written = std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), to) ==
                         static_cast<std::size_t>(bytes.size());
    // Each line reaches a pipe or a file as it is made: a logger read live, or one interrupted,
    // loses nothing.
    if ((std::fflush(to) != 0 || !written) && to == m_data) {
        m_dataError = errno != 0 ? errno : EIO;
        // A reader that went away (head, a closed pager) is no fault worth a word.
        if (m_dataError != EPIPE)
            message(text::translated("CommandLine", "cannot write standard output: %1")
                        .arg(QString::fromLocal8Bit(std::strerror(m_dataError))));
    }
}

void Output::row(const std::vector<Cell>& given, const QString& givenSentence)
{
    // The lead cells come first and count as columns, so a change in their names also brings a new
    // CSV header.
    std::vector<Cell> cells = m_lead;
    cells.insert(cells.end(), given.begin(), given.end());
    const QString sentence = m_leadText + givenSentence;
    hideProgress();
    switch (m_format) {
    case OutputFormat::Text:
        writeText(m_data, sentence + QLatin1Char('\n'));
        break;
    case OutputFormat::Csv: {
        QString text;
        // With m_header empty and m_headerWritten true, the first row's names are only remembered.
        // If rows go from "time,moisture" to "time,temperature", m_header is no longer empty and
        // the new names are printed even into a file that held data.
        if (const QString names = logging::csvNames(cells); names != m_header) {
            if (!m_header.isEmpty() || !m_headerWritten)
                text = names + QLatin1Char('\n');
            m_header = names;
        }
        writeText(m_data, text + logging::csvValues(cells) + QLatin1Char('\n'));
        break;
    }
    case OutputFormat::Json:
        writeText(m_data, jsonObject(cells) + QLatin1Char('\n'));
        break;
    case OutputFormat::Influx:
        if (const QString line = influxRow(cells); !line.isEmpty())
            writeText(m_data, line + QLatin1Char('\n'));
        break;
    }
    showProgress();
}

QString Output::influxRow(const std::vector<Cell>& cells) const
{
    // A poll's row: its time, station and the values as the read-outs show them.
    logging::InfluxPoint point = m_influx;
    // The point starts as a copy of m_influx, so without a numeric station cell the address given
    // to setInfluxTags stays. The time is matched before the number test, as ISO text does not
    // convert to a double and would be skipped.
    for (const Cell& cell : cells) {
        bool isNumber = false;
        const double number = cell.value.toDouble(&isNumber);
        if (cell.name == QLatin1String("time"))
            point.timeMs = QDateTime::fromString(cell.value, Qt::ISODateWithMs).toMSecsSinceEpoch();
        else if (!isNumber)
            continue; // a value that did not arrive
        else if (cell.name == QLatin1String("station"))
            point.address = static_cast<int>(number);
        else if (cell.name == QLatin1String("moisture"))
            point.moisture = number;
        else if (cell.name == QLatin1String("temperature"))
            point.temperature = number;
    }
    return logging::influxLine(point, m_influxPrecision);
}

void Output::rowData(const std::vector<Cell>& cells)
{
    if (m_format != OutputFormat::Text)
        row(cells, QString());
}

void Output::text(const QString& line)
{
    if (m_format != OutputFormat::Text)
        return;
    hideProgress();
    writeText(m_data, line + QLatin1Char('\n'));
    showProgress();
}

void Output::message(const QString& text)
{
    hideProgress();
    writeText(m_messages, QStringLiteral("tr58h61-cli: ") + text + QLatin1Char('\n'));
    showProgress();
}

void Output::trace(const QString& text)
{
    hideProgress();
    writeText(m_messages, text + QLatin1Char('\n'));
    showProgress();
}

void Output::progress(const QString& text)
{
    // The text is not stored either, so m_progress stays empty and the hide and show calls around
    // other output write nothing.
    if (!m_progressEnabled)
        return;
    m_progress = text;
    showProgress();
}

void Output::endProgress()
{
    // Must come before the clear: hideProgress() does nothing once m_progress is empty, and the
    // old line would stay on the terminal.
    hideProgress();
    m_progress.clear();
}

void Output::hideProgress()
{
    // m_progress is kept, so showProgress() can redraw the same text after the output in between.
    if (m_progressEnabled && !m_progress.isEmpty())
        writeText(m_messages, QString::fromLatin1(kClearLine));
}

void Output::showProgress()
{
    // No newline is added: the cursor stays on this line, which the next clear sequence can then
    // wipe.
    if (m_progressEnabled && !m_progress.isEmpty())
        writeText(m_messages, QString::fromLatin1(kClearLine) + m_progress);
}

} // namespace cli
