// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tr58h61-sim's command line and the lines of its control file: one table of options drives the
// parsing, the help text and the check that the manual names every option.

#include "sim/fault.h"
#include "sim/simulated_sensor.h"

#include <string>
#include <vector>

namespace sim {

// What the program was asked for.
struct ProgramSetup
{
    Options line;                     // address is unused: each sensor has its own
    std::string device;               // serve this device instead of a new pseudo-terminal
    std::string controlPath;          // a FIFO read for control lines
    std::vector<SensorSetup> sensors; // at least one
    bool help = false;
    bool version = false;
};

// The parse state the handlers fill in; sensor options change the sensor of the last --address,
// or, before the first one, every sensor.
struct SetupDraft
{
    ProgramSetup setup;
    SensorSetup common;
    std::vector<SensorSetup> listed; // one per --address
    int sensorsCount = 0;            // --sensors N, 0 when not given
};

struct OptionSpec
{
    const char* name;      // "--address"
    const char* valueName; // "N", or nullptr for a flag
    const char* help;      // for the help text; "\n" continues on an indented line
    bool perSensor;        // allowed on a control line
    // Takes the value (nullptr for a flag); false with the reason in `error`.
    bool (*handle)(SetupDraft& draft, const char* value, std::string& error);
};

// Every option, in the order the help shows them.
const std::vector<OptionSpec>& optionTable();

// Parses the arguments after the program name. False with the message in `error` on a usage error.
bool parseProgramArguments(const std::vector<std::string>& arguments, ProgramSetup& setup,
                           std::string& error);

// What a control line asks for.
struct ControlCommand
{
    enum class Kind
    {
        Swap,  // every sensor leaves the line, these come on
        Add,   // these join the sensors on the line
        Leave, // every sensor leaves the line
    };
    Kind kind = Kind::Swap;
    std::vector<SensorSetup> sensors; // for Swap without options: empty, the program's own again
};

// Parses one line of the control file: "swap [SENSOR OPTIONS]", "add [SENSOR OPTIONS]", "leave".
// Words are split at blanks. False with the reason in `error`.
bool parseControlLine(const std::string& line, ControlCommand& command, std::string& error);

// The help text, from the table and the fault kinds.
std::string helpText();

} // namespace sim
