// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/options.h"

#include "sim/answer.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace sim {

namespace {

// Takes only a plain whole number within min..max: the end pointer must reach the terminating
// null, so "12x" fails, as does a leading blank or plus sign. out is written only on success, so a
// caller's default survives a bad value.
bool parseLong(const char* text, long min, long max, long& out)
{
    if (!text || !*text || *text == ' ' || *text == '+')
        return false;
    // strtol reports overflow through errno but never clears it, so a value left by an earlier
    // call would make a good number fail.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < min || v > max)
        return false;
    out = v;
    return true;
}

// Same contract as parseLong, for decimals; out is again written only on success, which lets
// handlers pass a sensor's field directly. strtod also accepts "nan" and "inf", and a NaN would
// slip through both range comparisons because each is false for it, hence the isfinite test.
bool parseDouble(const char* text, double min, double max, double& out)
{
    if (!text || !*text || *text == ' ')
        return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (errno != 0 || end == text || *end != '\0' || !std::isfinite(v) || v < min || v > max)
        return false;
    out = v;
    return true;
}

// The sensor a sensor option changes: the one of the last --address, or every one.
SensorSetup& current(SetupDraft& d)
{
    // The reference may point into listed, where the next push_back can move the elements, so use
    // it at once and do not keep it.
    return d.listed.empty() ? d.common : d.listed.back();
}

// Appends one fault to the sensor's list, which keeps the order of the command line. The value is
// parsed first, so a malformed one is reported as such even when the list would not take it.
bool addFault(SensorSetup& sensor, const char* value, std::string& error)
{
    FaultPlan plan;
    if (!parseFaultPlan(value, plan, error))
        return false;
    // A negative count marks a fault that never ends, so nothing queued behind it would get a
    // turn. Faults inherited from common count too: after "--fault no-answer --address 5", another
    // --fault for sensor 5 is refused.
    if (!sensor.faults.empty() && sensor.faults.back().count < 0) {
        error = "it never comes: the --fault before it has no count";
        return false;
    }
    sensor.faults.push_back(plan);
    return true;
}

// valueName decides how runTable calls an entry: when set, the handler gets the next word and
// never null, so handlers use v untested; when null, no word is consumed and v is null. The
// handlers capture nothing, as they must to convert to plain function pointers; whatever they
// learn goes into the draft.
const std::vector<OptionSpec> kOptions = {
    {"--address", "N",
     "a sensor at Modbus address N, 1..247 (default one at 1); given\n"
     "again, one more sensor on the same line",
     true,
     [](SetupDraft& d, const char* v, std::string&) {
         long n = 0;
         if (!parseLong(v, kLowestAddress, kHighestAddress, n))
             return false;
         // Starts from common, not from the sensor before it. Once listed has an entry, current()
         // no longer touches common, so "--moisture 40 --address 3 --moisture 10 --address 4"
         // gives sensor 3 a moisture of 10 and sensor 4 one of 40.
         SensorSetup s = d.common;
         s.address = static_cast<std::uint8_t>(n);
         d.listed.push_back(s);
         return true;
     }},
    {"--sensors", "N", "N sensors, 1..247, at addresses from the --address given (or 1) up", true,
     [](SetupDraft& d, const char* v, std::string&) {
         long n = 0;
         if (!parseLong(v, 1, kHighestAddress, n))
             return false;
         // Only the count is kept here; finish() builds the sensors, since the --address they
         // start from may still follow on the line.
         d.sensorsCount = static_cast<int>(n);
         return true;
     }},
    {"--moisture", "P", "soil moisture, percent (default 25)", true,
     [](SetupDraft& d, const char* v, std::string&) {
         return parseDouble(v, 0.0, 100.0, current(d).moisture);
     }},
    {"--temperature", "C", "PT100 temperature, degrees Celsius (default 20)", true,
     [](SetupDraft& d, const char* v, std::string&) {
         return parseDouble(v, -200.0, 850.0, current(d).temperature);
     }},
    {"--sensor-baud", "N",
     "the sensor hears only requests sent at N Bd (on a pseudo-terminal,\n"
     "the rate the master set); 0, the default, any rate",
     true,
     [](SetupDraft& d, const char* v, std::string&) {
         long n = 0;
         if (!parseLong(v, 0, 4000000, n))
             return false;
         current(d).baud = static_cast<int>(n);
         return true;
     }},
    {"--write-protected", nullptr,
     "refuse every parameter write with exception 4; the address\n"
     "change is still taken",
     true,
     [](SetupDraft& d, const char*, std::string&) {
         current(d).writeProtected = true;
         return true;
     }},
    {"--wander", nullptr,
     "moisture and temperature follow slow curves around the values\n"
     "set, with a little noise",
     true,
     [](SetupDraft& d, const char*, std::string&) {
         current(d).wander = true;
         return true;
     }},
    {"--fault", "KIND[=VALUE][:N]",
     "spoil every answer with KIND, or the next N answers; given\n"
     "again, the faults take their turns in order",
     true, [](SetupDraft& d, const char* v, std::string& error) { return addFault(current(d), v, error); }},
    {"--baud", "N", "line rate: answers take its wire time; a --device is set to it", false,
     [](SetupDraft& d, const char* v, std::string&) {
         long n = 0;
         if (!parseLong(v, 0, 4000000, n))
             return false;
         d.setup.line.baud = static_cast<int>(n);
         return true;
     }},
    {"--turnaround-us", "N", "pause before each answer, microseconds", false,
     [](SetupDraft& d, const char* v, std::string&) {
         long n = 0;
         if (!parseLong(v, 0, 10000000, n))
             return false;
         d.setup.line.turnaroundMicros = static_cast<int>(n);
         return true;
     }},
    {"--link", "PATH", "keep a symlink to the slave device at PATH", false,
     [](SetupDraft& d, const char* v, std::string&) {
         d.setup.line.linkPath = v;
         return !d.setup.line.linkPath.empty();
     }},
    {"--device", "PATH",
     "serve an existing serial device instead of a pseudo-terminal,\n"
     "set to 8N1 raw without flow control",
     false,
     [](SetupDraft& d, const char* v, std::string&) {
         d.setup.device = v;
         return !d.setup.device.empty();
     }},
    {"--control", "PATH",
     "make a FIFO at PATH and take control lines from it:\n"
     "swap|add [SENSOR OPTIONS], leave",
     false,
     [](SetupDraft& d, const char* v, std::string&) {
         d.setup.controlPath = v;
         return !d.setup.controlPath.empty();
     }},
    {"--help", nullptr, "show this help and exit", false,
     [](SetupDraft& d, const char*, std::string&) {
         d.setup.help = true;
         return true;
     }},
    {"--version", nullptr, "show the version and exit", false,
     [](SetupDraft& d, const char*, std::string&) {
         d.setup.version = true;
         return true;
     }},
};

// Returns a pointer into the constant table, or null for an unknown name. The short forms are
// looked up again under their long names, so the table needs one entry for each option.
const OptionSpec* findOption(const std::string& name)
{
    if (name == "-h")
        return findOption("--help");
    if (name == "-v")
        return findOption("--version");
    for (const OptionSpec& o : kOptions)
        if (name == o.name)
            return &o;
    return nullptr;
}

// Runs the table over the words; sensor-only when `perSensorOnly`.
bool runTable(const std::vector<std::string>& words, std::size_t first, bool perSensorOnly, SetupDraft& draft,
              std::string& error)
{
    for (std::size_t i = first; i < words.size(); ++i) {
        const OptionSpec* o = findOption(words[i]);
        // On a control line an option of the whole program, such as --link, gets the same message
        // as a misspelt one.
        if (!o || (perSensorOnly && !o->perSensor)) {
            error = "unknown option '" + words[i] + "'";
            return false;
        }
        const char* value = nullptr;
        if (o->valueName) {
            if (i + 1 >= words.size()) {
                error = std::string("invalid value for ") + o->name + ": ''";
                return false;
            }
            // The next word is the value whatever it looks like, so "--link --baud" takes "--baud"
            // as the path. The pointer refers to the string in words, so a handler that keeps the
            // text has to copy it.
            value = words[++i].c_str();
        }
        std::string reason;
        if (!o->handle(draft, value, reason)) {
            error = std::string("invalid value for ") + o->name + ": '" + (value ? value : "") + "'";
            if (!reason.empty())
                error += ": " + reason;
            return false;
        }
        // Help and version end the parsing at once, so mistakes in later words are not reported,
        // while those before them still are.
        if (draft.setup.help || draft.setup.version)
            return true;
    }
    return true;
}

// The sensors the options describe.
bool finish(SetupDraft& draft, std::vector<SensorSetup>& sensors, std::string& error)
{
    if (draft.sensorsCount > 0) {
        if (draft.listed.size() > 1) {
            error = "--sensors takes at most one --address, the first of the sensors";
            return false;
        }
        // Without an --address the series starts at the address common holds by default.
        const SensorSetup first = draft.listed.empty() ? draft.common : draft.listed.front();
        // The last address is first + N - 1: from 200, 48 sensors end at 247 and fit, 49 would
        // need 248 and are refused. The sum is done in int, so it cannot wrap, and the check keeps
        // the narrowing cast below within range.
        if (first.address + draft.sensorsCount - 1 > kHighestAddress) {
            error = "--sensors " + std::to_string(draft.sensorsCount) + " from address " +
                    std::to_string(first.address) + " goes past " + std::to_string(kHighestAddress);
            return false;
        }
        sensors.clear();
        for (int k = 0; k < draft.sensorsCount; ++k) {
            SensorSetup s = first;
            s.address = static_cast<std::uint8_t>(first.address + k);
            sensors.push_back(s);
        }
        return true;
    }
    // With no --address at all, common itself becomes the single sensor, so a successful finish
    // never leaves the list empty.
    sensors = draft.listed.empty() ? std::vector<SensorSetup>{draft.common} : draft.listed;
    return true;
}

// Runs of whitespace count as one separator and there is no quoting, so a value on a control line
// cannot contain a blank.
std::vector<std::string> splitWords(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

} // namespace

const std::vector<OptionSpec>& optionTable()
{
    return kOptions;
}

bool parseProgramArguments(const std::vector<std::string>& arguments, ProgramSetup& setup, std::string& error)
{
    SetupDraft draft;
    if (!runTable(arguments, 0, false, draft, error))
        return false;
    // Returns before finish(), so sensors stays empty here; a caller has to look at help and
    // version before using the list.
    if (draft.setup.help || draft.setup.version) {
        setup = draft.setup;
        return true;
    }
    // The output list lives inside the draft itself, which works because finish() reads only
    // common, listed and sensorsCount.
    if (!finish(draft, draft.setup.sensors, error))
        return false;
    setup = draft.setup;
    return true;
}

// The result is built in a local and copied to command only on success, so a bad line leaves the
// caller's command as it was.
bool parseControlLine(const std::string& line, ControlCommand& command, std::string& error)
{
    const std::vector<std::string> words = splitWords(line);
    if (words.empty()) {
        error = "an empty line";
        return false;
    }
    ControlCommand parsed;
    const std::string& verb = words.front();
    if (verb == "leave") {
        if (words.size() > 1) {
            error = "leave takes no options";
            return false;
        }
        parsed.kind = ControlCommand::Kind::Leave;
        command = parsed;
        return true;
    }
    if (verb != "swap" && verb != "add") {
        error = "unknown command '" + verb + "' (swap, add or leave)";
        return false;
    }
    parsed.kind = verb == "swap" ? ControlCommand::Kind::Swap : ControlCommand::Kind::Add;
    if (words.size() > 1) {
        // A fresh draft starts from the built-in defaults, not from the program's own options:
        // "swap --moisture 40" puts on one sensor with every other setting at its default.
        SetupDraft draft;
        if (!runTable(words, 1, true, draft, error) || !finish(draft, parsed.sensors, error))
            return false;
    } else if (parsed.kind == ControlCommand::Kind::Add) {
        // A bare "add" means one default sensor; the empty list is left to mean something only for
        // swap.
        parsed.sensors.push_back(SensorSetup{});
    }
    command = parsed;
    return true;
}

std::string helpText()
{
    std::string out = "usage: tr58h61-sim [--address N]... [--sensors N] [SENSOR OPTIONS] [--baud N]\n"
                      "                   [--turnaround-us N] [--link PATH] [--device PATH]\n"
                      "                   [--control PATH]\n"
                      "A simulated TR58H61 sensor, or several on one line, answering Modbus RTU. Prints\n"
                      "the device a master opens, then serves until SIGINT or SIGTERM; SIGUSR1 swaps the\n"
                      "sensors on the line for fresh ones as the command line sets them.\n"
                      "Sensor options (--moisture, --temperature, --sensor-baud, --write-protected,\n"
                      "--fault) set the sensor of the --address before them; before any --address,\n"
                      "every sensor.\n";
    for (const OptionSpec& o : kOptions) {
        std::string head = o.name;
        if (std::string(o.name) == "--help")
            head = "-h, --help";
        if (std::string(o.name) == "--version")
            head = "-v, --version";
        if (o.valueName)
            head += std::string(" ") + o.valueName;
        std::string help = o.help;
        std::string first = help.substr(0, help.find('\n'));
        std::string rest =
            help.find('\n') == std::string::npos ? std::string() : help.substr(help.find('\n') + 1);
        char line[256];
        // Descriptions start after two blanks and a 19-character column. "--fault
        // KIND[=VALUE][:N]" has 24 characters, so it gets a line of its own with its description
        // below; "--turnaround-us N" has 17 and shares the line.
        if (head.size() > 19) {
            std::snprintf(line, sizeof line, "  %s\n  %-19s%s\n", head.c_str(), "", first.c_str());
        } else {
            std::snprintf(line, sizeof line, "  %-19s%s\n", head.c_str(), first.c_str());
        }
        out += line;
        // Prints each further line of the description under the same column; when no line break is
        // left, cut is npos, substr takes the whole remainder and the loop ends.
        while (!rest.empty()) {
            const std::size_t cut = rest.find('\n');
            std::snprintf(line, sizeof line, "  %-19s%s\n", "", rest.substr(0, cut).c_str());
            out += line;
            rest = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
        }
    }
    out += "Fault kinds:\n";
    for (const FaultKind& k : faultKinds()) {
        std::string name = k.name;
        if (k.value)
            name += std::string("[=") + k.value + "]";
        char line[256];
        std::snprintf(line, sizeof line, "  %-22s%s\n", name.c_str(), k.meaning);
        out += line;
    }
    out += "For example --fault no-answer:1 --fault exception=2 loses one answer, then answers\n"
           "every request with exception 2 (illegal data address).\n";
    return out;
}

} // namespace sim
