// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's command line, whatever arguments it is given (NUL bytes separate them).

#include "core/port/command_line.h"
#include "fuzz_input.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(bytes), static_cast<int>(size));
    QStringList arguments{QStringLiteral("tr58h61-tool")};
    for (const QByteArray& argument : input.split('\0'))
        arguments << QString::fromLocal8Bit(argument);
    const port::ToolCommandLine line = port::parseToolCommandLine(arguments);
    if (!line.exit) {
        // Opening the window: nothing printed.
        fuzz::require(line.output.isEmpty() && line.errors.isEmpty());
    } else if (line.exitStatus == 0) {
        // Help or version: on standard output only.
        fuzz::require(!line.output.isEmpty() && line.errors.isEmpty());
    } else {
        // A usage error: status 2, the usage on standard error only.
        fuzz::require(line.exitStatus == 2 && line.output.isEmpty() &&
                      line.errors.contains(QStringLiteral("Usage: tr58h61-tool")));
    }
    return 0;
}
