// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a file operation of the core failed: what it was doing, the errno and the file. A front end
// says it in words (strerror for the reason); nothing in the core makes the message.

#include <QString>

namespace kinds {

struct FileError
{
    enum class Kind
    {
        None,  // it worked
        Open,  // the file could not be opened or made
        Read,  // a read failed
        Write, // a write or a sync failed; the file is as it was before
    };
    Kind kind = Kind::None;
    int error = 0; // the errno, or 0 where the system gave none
    QString path;

    bool failed() const { return kind != Kind::None; }
    // As Result: true when it worked.
    bool ok() const { return !failed(); }
    explicit operator bool() const { return ok(); }
};

// The system's words for the errno ("No space left on device"), in its locale.
QString fileErrorReason(const FileError& failure);

} // namespace kinds
