// SPDX-License-Identifier: GPL-3.0-or-later
#include "calib/record_file.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace calib {

namespace {

QString reasonText(int reason)
{
    return QString::fromLocal8Bit(std::strerror(reason));
}

} // namespace

RecordFile::~RecordFile() = default;

bool RecordFile::open(const QString& path, QString& error)
{
    m_path = path;
    if (const int reason = m_file.open(path)) {
        error = QStringLiteral("cannot open the record %1: %2").arg(path, reasonText(reason));
        return false;
    }
    return true;
}

bool RecordFile::append(const QString& line, QString& error)
{
    QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    // A line an older writer left unended is ended first, so that this one stands on its own.
    if (!m_file.endsWithNewline())
        bytes.prepend('\n');
    int reason = m_file.append(bytes);
    // A pipe or a terminal cannot be synced, and needs not be.
    if (reason == 0 && ::fsync(m_file.fd()) != 0 && errno != EINVAL && errno != EROFS)
        reason = errno;
    if (reason != 0) {
        error = QStringLiteral("cannot write the record %1: %2").arg(m_path, reasonText(reason));
        return false;
    }
    return true;
}

} // namespace calib
