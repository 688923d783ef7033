// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calib/record_file.h"

#include "core/calib/record_chain.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace calib {

RecordFile::~RecordFile() = default;

kinds::FileError RecordFile::open(const QString& path)
{
    m_path = path;
    return m_file.open(path);
}

namespace {

// The longest last line looked for; a record's lines are a few kilobytes.
constexpr off_t kLongestLine = 1 << 20;

// The file's last line as it stands now, without its newline; the file is locked by the caller.
QByteArray lastLine(int fd, bool& unended)
{
    unended = false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0)
        return QByteArray();
    // The descriptor appends only: the same file is read through its own entry.
    const int readFd = ::open(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(),
                              O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (readFd < 0)
        return QByteArray();
    const off_t start = std::max<off_t>(0, info.st_size - kLongestLine);
    QByteArray tail(static_cast<int>(info.st_size - start), '\0');
    const ssize_t got = ::pread(readFd, tail.data(), static_cast<std::size_t>(tail.size()), start);
    ::close(readFd);
    if (got <= 0)
        return QByteArray();
    tail.truncate(static_cast<int>(got));
    if (tail.endsWith('\n'))
        tail.chop(1);
    else
        unended = true;
    return tail.mid(tail.lastIndexOf('\n') + 1);
}

} // namespace

kinds::FileError RecordFile::append(const QString& line)
{
    // One writer at a time from reading the last line to writing this one, so that two runs
    // writing the same record at once each chain to the line before their own.
    const bool locked = ::flock(m_file.fd(), LOCK_EX) == 0;
    bool unended = false;
    const QByteArray previous = lastLine(m_file.fd(), unended);
    QByteArray bytes = chainedLine(line.toUtf8(), previous) + '\n';
    // A line an older writer left unended is ended first, so that this one stands on its own.
    if (!m_file.endsWithNewline() || unended)
        bytes.prepend('\n');
    kinds::FileError failure = m_file.append(bytes);
    // A pipe or a terminal cannot be synced, and needs not be.
    if (!failure.failed() && ::fsync(m_file.fd()) != 0 && errno != EINVAL && errno != EROFS)
        failure = {kinds::FileError::Kind::Write, errno, m_path};
    if (locked)
        ::flock(m_file.fd(), LOCK_UN);
    return failure;
}

} // namespace calib
