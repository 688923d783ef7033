// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file that lines are appended to so that it only ever holds whole lines: each line goes out in
// one write(2) straight to the system (no buffer of ours that a kill would lose), and a write that
// fails part-way (a full disk) is cut off again.

#include "core/kinds/file_error.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace logging {

class AppendFile
{
public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens the file for appending, creating it when missing.
    kinds::FileError open(const QString& path);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // Nothing in the file yet.
    bool isEmpty() const { return m_size == 0; }
    // Whether the file's last byte is a newline (true when empty).
    bool endsWithNewline() const { return m_endsWithNewline; }

    // Appends `bytes` (one line or more, each with its newline); after a failure the file is as
    // it was before. A regular file that no longer has its name (removed, or its name now another
    // file's) fails with ENOENT: lines written there would be lost.
    kinds::FileError append(const QByteArray& bytes);
    const QString& path() const { return m_path; }

private:
    // 0, or the errno of the failure.
    int openErrno(const QString& path);
    int appendErrno(const QByteArray& bytes);

    QString m_path;
    int m_fd = -1;
    QByteArray m_name; // the path as opened, for a regular file; empty for any other
    dev_t m_device = 0;
    ino_t m_inode = 0;
    qint64 m_size = 0;
    bool m_endsWithNewline = true;
};

} // namespace logging
