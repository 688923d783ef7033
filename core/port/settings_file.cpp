// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/port/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>

#ifndef Q_OS_WIN
#include <unistd.h>

namespace port {
#endif

namespace {

// More than any sane settings line; a huge file is never read whole.
constexpr qint64 kMaxSettingsBytes = 4096;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool endsNumber(char c)
{
    return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::optional<std::int16_t> readInt16(const QByteArray& content, int& pos)
{
    while (pos < content.size() && isBlank(content[pos]))
        ++pos;
    int end = pos;
    while (end < content.size() && !endsNumber(content[end]))
        ++end;
    const QByteArray token = content.mid(pos, end - pos);
    pos = end;
    while (pos < content.size() && (content[pos] == ' ' || content[pos] == '\t'))
        ++pos;
    if (pos < content.size() && content[pos] == ',')
        ++pos;

    int digitsFrom = (!token.isEmpty() && (token[0] == '-' || token[0] == '+')) ? 1 : 0;
    if (token.size() == digitsFrom || token.size() - digitsFrom > 6)
        return std::nullopt;
    long value = 0;
    for (int i = digitsFrom; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9')
            return std::nullopt;
        value = value * 10 + (token[i] - '0');
    }
    if (token[0] == '-')
        value = -value;
    if (value < INT16_MIN || value > INT16_MAX)
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

} // namespace

std::optional<PortSetting> parseSettings(const QByteArray& content)
{
    int pos = 0;
    const auto port = readInt16(content, pos);
    if (!port)
        return std::nullopt;
    const auto rate = readInt16(content, pos);
    if (!rate)
        return std::nullopt;
    return PortSetting{*port, *rate};
}

QByteArray formatSettings(const PortSetting& setting)
{
    return QByteArray::number(setting.port) + ',' + QByteArray::number(setting.rate) + "\r\n";
}

QString settingsPath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("comm.set"));
}

std::optional<PortSetting> loadSettings(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseSettings(file.read(kMaxSettingsBytes));
}

kinds::FileError writeInPlace(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // No truncation first: the old bytes are overwritten, then the rest cut off, so the file holds
    // a whole line at every instant (the new line is never shorter than "0,0\r\n" anyway).
    errno = 0;
    if (!file.open(QIODevice::ReadWrite))
        return {kinds::FileError::Kind::Open, errno, path};
    if (file.write(bytes) != bytes.size() || !file.flush())
        return {kinds::FileError::Kind::Write, errno, path};
    if (file.size() > bytes.size() && !file.resize(bytes.size()))
        return {kinds::FileError::Kind::Write, errno, path};
#ifndef Q_OS_WIN
    if (::fsync(file.handle()) != 0)
        return {kinds::FileError::Kind::Write, errno, path};
#endif
    return {};
}

void removeLeftTemporaries(const QString& path)
{
    // QSaveFile's temporary file is the name and six more characters; a kill between giving it
    // its name and renaming it over the file leaves one.
    const QFileInfo target(path);
    const QRegularExpression temporary(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(target.fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
    const QDir folder = target.dir();
    for (const QString& name : folder.entryList({target.fileName() + QStringLiteral(".*")}, QDir::Files))
        if (temporary.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
}

kinds::FileError saveSettings(const QString& path, const PortSetting& setting)
{
    removeLeftTemporaries(path);
    const QByteArray bytes = formatSettings(setting);
    QSaveFile file(path);
    // Atomic where the folder takes the temporary file; where only the file itself is writable
    // (the tool installed read-only with comm.set left writable), it is rewritten in place.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const int reason = errno;
        if (QFileInfo(path).isFile())
            return writeInPlace(path, bytes);
        return {kinds::FileError::Kind::Open, reason, path};
    }
    if (file.write(bytes) != bytes.size()) {
        const int reason = errno;
        file.cancelWriting();
        return {kinds::FileError::Kind::Write, reason, path};
    }
    if (!file.commit())
        return {kinds::FileError::Kind::Write, errno, path};
    return {};
}

} // namespace port
