// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output.h"

#include <QDateTime>

namespace cli {

namespace {

// Back to the start of the line and clear it.
const char* const kClearLine = "\r\033[K";

} // namespace

QString timestampNow()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

QString jsonString(const QString& text)
{
    QString out;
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

QString jsonObject(const std::vector<Cell>& cells)
{
    QString out = QStringLiteral("{");
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        out += jsonString(cells[i].name) + QLatin1Char(':');
        // A raw value (a nested object or list, or a number) goes in as it stands.
        out += cells[i].isText ? jsonString(cells[i].value) : cells[i].value;
    }
    out += QLatin1Char('}');
    return out;
}

QString csvLine(const QStringList& values)
{
    QStringList cells;
    for (const QString& value : values) {
        const bool needsQuotes = value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"')) ||
                                 value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
        if (!needsQuotes) {
            cells << value;
            continue;
        }
        QString cell = value;
        cell.replace(QLatin1Char('"'), QLatin1String("\"\""));
        cells << QLatin1Char('"') + cell + QLatin1Char('"');
    }
    return cells.join(QLatin1Char(','));
}

Output::Output(OutputFormat format, std::FILE* data, std::FILE* messages, bool messagesToTerminal)
    : m_format(format), m_data(data), m_messages(messages), m_progressEnabled(messagesToTerminal)
{
}

void Output::writeText(std::FILE* to, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), to);
    // Each line reaches a pipe or a file as it is made: a logger read live, or one interrupted,
    // loses nothing.
    std::fflush(to);
}

void Output::row(const std::vector<Cell>& cells, const QString& sentence)
{
    hideProgress();
    switch (m_format) {
    case OutputFormat::Text:
        writeText(m_data, sentence + QLatin1Char('\n'));
        break;
    case OutputFormat::Csv: {
        QStringList names, values;
        for (const Cell& cell : cells) {
            names << cell.name;
            values << cell.value;
        }
        QString text;
        if (names != m_header) {
            m_header = names;
            text = csvLine(names) + QLatin1Char('\n');
        }
        writeText(m_data, text + csvLine(values) + QLatin1Char('\n'));
        break;
    }
    case OutputFormat::Json:
        writeText(m_data, jsonObject(cells) + QLatin1Char('\n'));
        break;
    }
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
    if (!m_progressEnabled)
        return;
    m_progress = text;
    showProgress();
}

void Output::endProgress()
{
    hideProgress();
    m_progress.clear();
}

void Output::hideProgress()
{
    if (m_progressEnabled && !m_progress.isEmpty())
        writeText(m_messages, QString::fromLatin1(kClearLine));
}

void Output::showProgress()
{
    if (m_progressEnabled && !m_progress.isEmpty())
        writeText(m_messages, QString::fromLatin1(kClearLine) + m_progress);
}

} // namespace cli
