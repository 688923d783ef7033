// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/journal.h"

#include <cstdio>
#include <cstdlib>

namespace station {

void logLine(Priority priority, const QString& text)
{
    // systemd sets JOURNAL_STREAM when standard error is connected to the journal.
    static const bool toJournal = std::getenv("JOURNAL_STREAM") != nullptr;
    const QByteArray line = (toJournal ? QStringLiteral("<%1>%2\n").arg(static_cast<int>(priority)).arg(text)
                                       : QStringLiteral("tr58h61-station: %1\n").arg(text))
                                .toUtf8();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace station
