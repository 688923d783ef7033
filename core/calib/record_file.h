// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calibration record file: one JSON line appended per session to a file the operator names, the
// commissioning certificate a production line keeps.

#include <QString>

namespace calib {

class RecordFile
{
public:
    RecordFile() = default;
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens the file for appending only, creating it when missing; the reason when it cannot.
    bool open(const QString& path, QString& error);
    bool isOpen() const { return m_fd >= 0; }
    // Appends the line and a newline in one write, so that runs writing the same file at once
    // never interleave, and waits until it is on the disk.
    bool append(const QString& line, QString& error);

private:
    int m_fd = -1;
    QString m_path;
};

} // namespace calib
