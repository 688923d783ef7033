// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's control lines and its command line, split at blanks as a shell would.

#include "fuzz_require.h"
#include "sim/options.h"

#include <sstream>
#include <string>
#include <vector>

using fuzz::require;

namespace {

// Gives one text to two parsers, first whole as a control line, then split at blanks as program
// arguments, and holds the sensors from both to the ranges checked here. An empty list passes, so
// the caller asks separately whether sensors must be there.
void requireSensors(const std::vector<sim::SensorSetup>& sensors)
{
    for (const sim::SensorSetup& s : sensors) {
        require(s.address >= 1 && s.address <= 247);
        require(s.moisture >= 0.0 && s.moisture <= 100.0);
        require(s.temperature >= -200.0 && s.temperature <= 850.0);
        // Written as i + 1 < size() because size() - 1 would wrap round on an empty list. Of three
        // faults, the first two are checked.
        for (std::size_t i = 0; i + 1 < s.faults.size(); ++i)
            require(s.faults[i].count >= 1); // only the last may last for good
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(bytes), size);

    sim::ControlCommand command;
    std::string error;
    const bool ok = sim::parseControlLine(text, command, error);
    require(ok == error.empty());
    if (ok) {
        requireSensors(command.sensors);
        require(command.kind != sim::ControlCommand::Kind::Add || !command.sensors.empty());
        require(command.kind != sim::ControlCommand::Kind::Leave || command.sensors.empty());
    }

    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        words.push_back(w);
    sim::ProgramSetup setup;
    // A refused control line has left its message here, and the second parse is judged by whether
    // this text is empty.
    error.clear();
    const bool parsed = sim::parseProgramArguments(words, setup, error);
    require(parsed == error.empty());
    if (parsed && !setup.help && !setup.version) {
        require(!setup.sensors.empty());
        requireSensors(setup.sensors);
    }
    return 0;
}
