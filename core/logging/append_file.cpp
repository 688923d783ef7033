// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/logging/append_file.h"

#include "core/logging/safe_file.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace logging {

AppendFile::~AppendFile()
{
    close();
}

kinds::FileError AppendFile::open(const QString& path)
{
    m_path = path;
    if (const int reason = openErrno(path))
        return {kinds::FileError::Kind::Open, reason, path};
    return {};
}

kinds::FileError AppendFile::append(const QByteArray& bytes)
{
    if (const int reason = appendErrno(bytes))
        return {kinds::FileError::Kind::Write, reason, m_path};
    return {};
}

int AppendFile::openErrno(const QString& path)
{
    close();
    // Never through a link another user planted in /tmp: root would append to what it points at.
    const auto opened = openUnplanted(path, O_WRONLY | O_APPEND | O_CREAT, 0666);
    if (!opened)
        return opened.kind().error;
    const int fd = *opened;
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        const int reason = errno;
        ::close(fd);
        return reason;
    }
    if (S_ISDIR(info.st_mode)) {
        ::close(fd);
        return EISDIR;
    }
    m_fd = fd;
    m_size = S_ISREG(info.st_mode) ? info.st_size : 0;
    m_name = S_ISREG(info.st_mode) ? QFile::encodeName(path) : QByteArray();
    m_device = info.st_dev;
    m_inode = info.st_ino;
    m_endsWithNewline = true;
    if (m_size > 0) {
        // A line cut short by a crash of an older writer is ended before the next one starts.
        char last = '\n';
        if (const auto reader = openUnplanted(path, O_RDONLY)) {
            if (::pread(*reader, &last, 1, m_size - 1) != 1)
                last = '\n';
            ::close(*reader);
        }
        m_endsWithNewline = last == '\n';
    }
    return 0;
}

void AppendFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = 0;
    m_endsWithNewline = true;
    m_name.clear();
}

int AppendFile::appendErrno(const QByteArray& bytes)
{
    if (m_fd < 0)
        return EBADF;
    if (!m_name.isEmpty()) {
        struct stat open = {};
        struct stat named = {};
        if (::fstat(m_fd, &open) == 0 && open.st_nlink == 0)
            return ENOENT;
        if (::stat(m_name.constData(), &named) != 0 || named.st_dev != m_device || named.st_ino != m_inode)
            return ENOENT;
    }
    // A short write is tried on from where it stopped: it ends the line, or says why it cannot.
    qint64 done = 0;
    int reason = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            ::write(m_fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (written > 0) {
            done += written;
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            reason = written < 0 ? errno : ENOSPC;
            break;
        }
    }
    if (reason == 0) {
        m_size += done;
        m_endsWithNewline = bytes.endsWith('\n');
        return 0;
    }
    if (done > 0) {
        // The part that got out is taken back, so no half line stays. O_APPEND put it at the end.
        const off_t end = ::lseek(m_fd, 0, SEEK_END);
        // Should the cut fail too, the write's own error is still the one to report.
        if (end >= done && ::ftruncate(m_fd, end - done) != 0)
            return reason;
    }
    return reason;
}

} // namespace logging
