// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tr58h61-station's command line: which file to read and what to do with it.

#include <QString>
#include <QStringList>

namespace station {

struct ProgramOptions
{
    enum class Action
    {
        Run,         // the service
        CheckConfig, // say what is wrong with the file, exit 2, or nothing and exit 0
        Status,      // print the running service's counters
        Help,
        Version,
        UsageError,
    };
    Action action = Action::Run;
    QString configPath;
    QString error; // for UsageError
};

ProgramOptions parseProgramOptions(const QStringList& arguments);
QString usageText();

} // namespace station
