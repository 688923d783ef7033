// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of tr58h61-tool. It is read before the window system is touched, so that
// --help, --version and a mistyped option work without a display.

#include "core/port/host_port.h"
#include "core/text/language.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace port {

struct ToolCommandLine
{
    bool simulate = false;                  // --simulate: run against a built-in simulated sensor
    bool assistant = false;                 // --assistant: open the calibration assistant at start
    std::optional<text::Language> language; // --language zh|en: over the remembered and the desktop's
    bool wander = false;                    // --wander: the simulated sensor's readings move slowly
    bool trend = false;                     // --trend: the trend window opens at start-up
    QString logFile;                        // --log FILE: every answered poll is appended to FILE
    std::optional<HostPort> tcp;            // --tcp HOST:PORT: RTU over TCP instead of the serial port
    bool exit = false;                      // print `output` and `errors`, then leave with `exitStatus`
    int exitStatus = 0;                     // 0 after --help and --version, 2 after a usage error
    QString output;                         // for standard output
    QString errors;                         // for standard error
};

// `arguments` as the program got them, its own name first.
ToolCommandLine parseToolCommandLine(const QStringList& arguments);

// "tr58h61-tool 1.0"
QString toolVersionText();

} // namespace port
