// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calibration record file: JSON lines appended to a file the operator names, the commissioning
// certificate a production line keeps. A line that cannot be written whole is taken back.

#include "core/logging/append_file.h"

#include <QString>

namespace calib {

class RecordFile
{
public:
    RecordFile() = default;
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens the file for appending only, creating it when missing.
    kinds::FileError open(const QString& path);
    bool isOpen() const { return m_file.isOpen(); }
    // Appends the line and a newline in one write, so that runs writing the same file at once
    // never interleave, and waits until it is on the disk. On failure (a full disk) the file is
    // as it was.
    kinds::FileError append(const QString& line);

private:
    logging::AppendFile m_file;
    QString m_path;
};

} // namespace calib
