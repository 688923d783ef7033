// SPDX-License-Identifier: GPL-3.0-or-later
// The field station's configuration file: any bytes are either a configuration within its limits
// or one refusal naming the file.

#include "fuzz_require.h"
#include "station/config.h"

#include <string>

using fuzz::require;

// Parses the whole input as one configuration text and checks the outcome from both sides: a
// refusal must carry a message, a problem kind and the file name, and an accepted configuration
// must keep the limits on its own values and on each of its lines.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    const station::ConfigOutcome outcome = station::parseConfig(text, QStringLiteral("f"));
    // Exactly one of configuration and error text may be present, so an outcome with both or with
    // neither fails here.
    require(outcome.config.has_value() == outcome.error.isEmpty());
    if (!outcome.config) {
        require(outcome.error.startsWith(QStringLiteral("f")));
        require(outcome.fault.problem != station::ConfigProblem::None &&
                outcome.fault.file == QStringLiteral("f"));
        return 0;
    }
    const station::StationConfig& c = *outcome.config;
    require(!c.name.isEmpty() && c.queueMaxMb > 0 && c.offlineAfter >= 1);
    for (const station::LineConfig& line : c.lines) {
        require(!line.name.isEmpty() && !line.stations.empty());
        require(line.isTcp() ? line.tcpPort > 0 : line.device.startsWith(QLatin1Char('/')));
        for (const std::uint8_t s : line.stations)
            require(s >= 1 && s <= 247);
        require(line.effectiveOfflineIntervalMs() > 0);
    }
    return 0;
}
