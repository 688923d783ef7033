// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/kinds/file_error.h"

#include <cstring>

namespace kinds {

// Turns a failure's stored errno into the system's own words, decoded from the locale's 8-bit
// encoding.
QString fileErrorReason(const FileError& failure)
{
    return QString::fromLocal8Bit(std::strerror(failure.error));
}

} // namespace kinds
