// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files the tool writes or reads by a name the operator gives, opened so that no other user can
// steer them: a symlink that another user planted in a world-writable sticky folder (/tmp) is
// never followed, whatever the system's fs.protected_symlinks says; a file replaced is replaced by
// a rename in its own folder, never written through a link; and a file read whole is read only
// when it is a regular file of a bounded size.

#include "core/kinds/file_error.h"
#include "core/kinds/result.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace logging {

// Whether `path` is a symlink that sits in a world-writable sticky folder and belongs neither to
// this user nor to the folder's owner: the link the kernel's fs.protected_symlinks refuses.
bool isPlantedLink(const QString& path);

// open(2) of `path`, refusing a planted link with EACCES (as the kernel's protection does): the
// descriptor, or the failure to open it.
kinds::Result<int, kinds::FileError> openUnplanted(const QString& path, int flags, mode_t mode = 0666);

// The largest record read whole: years of a production line, far below what would fill memory.
inline constexpr qint64 kLargestRecord = 256LL * 1024 * 1024;

// What reading a file whole found.
struct BoundedRead
{
    enum class Kind
    {
        Read,       // `bytes` holds the file
        Failed,     // `failure` says how: opening, or reading
        NotRegular, // a FIFO, a device, a socket: nothing read
        TooLarge,   // `size` bytes, above the limit: nothing read
    };
    Kind kind = Kind::Read;
    QByteArray bytes;
    kinds::FileError failure; // for Failed
    qint64 size = 0;
};

// Reads the regular file `path` whole when it holds at most `limit` bytes; a FIFO is opened
// without waiting for a writer, and refused.
BoundedRead readBounded(const QString& path, qint64 limit);
// Reads the open descriptor (standard input) to its end, refusing it once it passes `limit`.
BoundedRead readBoundedFrom(int fd, qint64 limit);

// Writes `bytes` to a new file in the folder of `path`, on the disk, then renames it over `path`:
// whole or not at all, and a link at `path` is replaced, never written through. An existing
// regular file keeps its permissions. After a failure `path` is as it was.
kinds::FileError replaceFile(const QString& path, const QByteArray& bytes);

} // namespace logging
