// SPDX-License-Identifier: GPL-3.0-or-later
#include "calib/record_file.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace calib {

RecordFile::~RecordFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RecordFile::open(const QString& path, QString& error)
{
    m_path = path;
    const QByteArray native = QFile::encodeName(path);
    m_fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        error = QStringLiteral("cannot open the record %1: %2")
                    .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

bool RecordFile::append(const QString& line, QString& error)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    const ssize_t written = ::write(m_fd, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (written != bytes.size()) {
        const int reason = written < 0 ? errno : ENOSPC;
        error = QStringLiteral("cannot write the record %1: %2")
                    .arg(m_path, QString::fromLocal8Bit(std::strerror(reason)));
        return false;
    }
    // A pipe or a terminal cannot be synced, and needs not be.
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS) {
        error = QStringLiteral("cannot write the record %1: %2")
                    .arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

} // namespace calib
