// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's arguments, any words a script could pass: parsed without a fault, and a run
// that is let through has every value within what its command can send.

#include "cli/cli_options.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    QStringList arguments;
    while (data.remaining_bytes() > 0 && arguments.size() < 16)
        arguments << fuzz::fieldText(data, 24);
    const cli::ParseOutcome outcome = cli::parseArguments(arguments);
    if (outcome.kind == cli::ParseOutcome::Kind::Error)
        fuzz::require(!outcome.text.isEmpty());
    if (outcome.kind != cli::ParseOutcome::Kind::Run)
        return 0;
    const cli::Options& o = outcome.options;
    fuzz::require(o.station != 0);
    fuzz::require(o.baud > 0 && o.retries >= 0 && o.timeoutMs >= 0 && o.count >= 0 && o.intervalMs >= 0);
    fuzz::require(o.from >= 1 && o.from <= o.to && o.to <= 247);
    for (const int reg : o.registers) {
        const bool voltage = o.command == cli::Command::Voltage;
        fuzz::require(voltage ? cli::isVoltageRegister(reg) : cli::isParameterRegister(reg));
    }
    if (o.command == cli::Command::Write)
        fuzz::require(o.registers.size() == 1);
    if (o.line.kind == cli::LineKind::Tcp)
        fuzz::require(!o.line.host.isEmpty() && o.line.tcpPort != 0);
    return 0;
}
