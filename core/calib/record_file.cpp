// SPDX-License-Identifier: GPL-3.0-or-later
#include "calib/record_file.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace calib {

RecordFile::~RecordFile() = default;

kinds::FileError RecordFile::open(const QString& path)
{
    m_path = path;
    return m_file.open(path);
}

kinds::FileError RecordFile::append(const QString& line)
{
    QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    // A line an older writer left unended is ended first, so that this one stands on its own.
    if (!m_file.endsWithNewline())
        bytes.prepend('\n');
    kinds::FileError failure = m_file.append(bytes);
    // A pipe or a terminal cannot be synced, and needs not be.
    if (!failure.failed() && ::fsync(m_file.fd()) != 0 && errno != EINVAL && errno != EROFS)
        failure = {kinds::FileError::Kind::Write, errno, m_path};
    return failure;
}

} // namespace calib
