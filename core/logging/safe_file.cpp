// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/logging/safe_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace logging {

namespace {

// Opens, reads and replaces files named by the operator, and reports failures as values that carry
// the errno. Reading by name goes through the link-checking open, then checks the type and size on
// the descriptor itself, so what was checked is what is read. Replacing a file never opens the old
// one: the new content is finished under a temporary name beside it and then takes over the name.
// Both descriptor-level helpers and callers depend on errno being read before another call can
// change it.
QByteArray folderOf(const QByteArray& native)
{
    const int slash = static_cast<int>(native.lastIndexOf('/'));
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : native.left(slash);
}

// Judges the link itself with lstat, and its folder with stat, so a folder reached through a link
// is judged by its real permissions. If either cannot be examined the answer is false, and the
// open that follows reports its own error.
bool planted(const QByteArray& native)
{
    struct stat link = {};
    if (::lstat(native.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
        return false;
    struct stat folder = {};
    if (::stat(folderOf(native).constData(), &folder) != 0)
        return false;
    const bool open = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    // Links made by this user or by the folder's owner are still followed; the effective user
    // counts, as it does for the kernel's file checks.
    return open && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid;
}

} // namespace

bool isPlantedLink(const QString& path)
{
    return planted(QFile::encodeName(path));
}

kinds::Result<int, kinds::FileError> openUnplanted(const QString& path, int flags, mode_t mode)
{
    const auto refused = [&path](int error) {
        return kinds::FileError{kinds::FileError::Kind::Open, error, path};
    };
    const QByteArray native = QFile::encodeName(path);
    // Without following first: what is no link opens at once, with no moment for one to appear.
    const int direct = ::open(native.constData(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    if (direct >= 0)
        return direct;
    // With O_NOFOLLOW, a link as the last part of the path fails with ELOOP. Other errors, such as
    // a missing folder, are final.
    if (errno != ELOOP)
        return refused(errno);
    if (planted(native))
        return refused(EACCES);
    // The link passed the check, so this second open follows it. A link that leads round in a
    // circle fails here with ELOOP again.
    const int fd = ::open(native.constData(), flags | O_CLOEXEC, mode);
    if (fd < 0)
        return refused(errno);
    return fd;
}

// The descriptor stays open and belongs to the caller. Failed and TooLarge results hold no bytes,
// so a partial read cannot be taken for the whole.
BoundedRead readBoundedFrom(int fd, qint64 limit)
{
    BoundedRead result;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.kind = BoundedRead::Kind::Failed;
            result.failure = {kinds::FileError::Kind::Read, errno, QString()};
            result.bytes.clear();
            return result;
        }
        if (n == 0)
            return result;
        // Counted before the check, so for TooLarge the size is what was read so far, not the full
        // length. With a limit of 100000, two full chunks give 131072 and the second is refused
        // without being stored.
        result.size += n;
        if (result.size > limit) {
            result.kind = BoundedRead::Kind::TooLarge;
            result.bytes.clear();
            return result;
        }
        result.bytes.append(chunk, static_cast<int>(n));
    }
}

BoundedRead readBounded(const QString& path, qint64 limit)
{
    BoundedRead result;
    // O_NONBLOCK: a FIFO with no writer would hold the open, and a device could; both are refused.
    const auto opened = openUnplanted(path, O_RDONLY | O_NONBLOCK);
    if (!opened) {
        result.kind = BoundedRead::Kind::Failed;
        result.failure = opened.kind();
        return result;
    }
    const int fd = *opened;
    struct stat info = {};
    if (::fstat(fd, &info) != 0) {
        result.kind = BoundedRead::Kind::Failed;
        result.failure = {kinds::FileError::Kind::Read, errno, path};
    } else if (!S_ISREG(info.st_mode)) {
        result.kind = BoundedRead::Kind::NotRegular;
    } else if (info.st_size > limit) {
        // A size already above the limit is refused before any byte is read.
        result.kind = BoundedRead::Kind::TooLarge;
        result.size = info.st_size;
    } else {
        // O_NONBLOCK was needed only for the open, so it is cleared again before reading.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0)
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        // A file that grows while it is read stops at the limit too.
        result = readBoundedFrom(fd, limit);
        // readBoundedFrom knows no name, so the path is filled in here; after a good read the
        // failure's kind is still None.
        result.failure.path = path;
    }
    ::close(fd);
    return result;
}

kinds::FileError replaceFile(const QString& path, const QByteArray& bytes)
{
    const QByteArray native = QFile::encodeName(path);
    const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
    // The temporary file sits in the same folder because rename cannot cross file systems. For
    // /data/a.csv the template is /data/.a.csv.XXXXXX, and mkostemp puts the real name into this
    // buffer.
    QByteArray temporary = folderOf(native) + "/." + name + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return {kinds::FileError::Kind::Open, errno, path};
    // The permissions a new file gets, or those of the regular file it replaces.
    struct stat old = {};
    // mkostemp creates the file for its owner alone, so the final permissions have to be set
    // explicitly.
    mode_t mode = 0;
    if (::lstat(native.constData(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
    } else {
        // The mask can only be read by setting it, so it is put back at once. With a mask of 022
        // the file gets 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    int reason = 0;
    qint64 done = 0;
    while (reason == 0 && done < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EINTR)
            reason = errno;
        else if (n == 0)
            reason = ENOSPC;
    }
    // Content and permissions must be on the disk before the rename, or a crash could leave the
    // name on an incomplete file.
    if (reason == 0 && (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0))
        reason = errno;
    // The descriptor is closed whatever happened before, and an earlier error is kept over one
    // from close.
    if (::close(fd) != 0 && reason == 0)
        reason = errno;
    // rename(2) replaces the name itself: a link there goes, what it pointed at stays as it was.
    if (reason == 0 && ::rename(temporary.constData(), native.constData()) != 0)
        reason = errno;
    if (reason == 0)
        return {};
    ::unlink(temporary.constData());
    return {kinds::FileError::Kind::Write, reason, path};
}

} // namespace logging
