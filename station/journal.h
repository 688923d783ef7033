// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The service's few words on standard error: one line per change of state, with the journal's
// priority prefix when standard error is the journal, and the program's name on a terminal.

#include <QString>

namespace station {

enum class Priority
{
    Error = 3,
    Warning = 4,
    Notice = 5,
    Info = 6,
};

void logLine(Priority priority, const QString& text);

} // namespace station
