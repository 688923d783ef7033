// SPDX-License-Identifier: GPL-3.0-or-later
// HOST:PORT as an operator or a configuration gives it, whatever it holds.

#include "core/port/host_port.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    port::HostPortProblem problem = port::HostPortProblem::Port;
    const auto line = port::parseHostPort(text, &problem);
    fuzz::require(line.has_value() == (problem == port::HostPortProblem::None));
    if (line) {
        fuzz::require(line->port >= 1 && !line->host.isEmpty());
        // The name it is shown and remembered by reads back as the same line.
        const auto again = port::parseHostPort(line->name());
        fuzz::require(again.has_value() && *again == *line);
    }
    return 0;
}
