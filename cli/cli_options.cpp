// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_options.h"

#include "core/address/address_logic.h"
#include "core/bus/find.h"
#include "core/bus/station_list.h"
#include "core/numbers/number_rules.h"
#include "core/params/param_logic.h"
#include "core/params/register_map.h"
#include "core/port/host_port.h"
#include "core/port/ms_comm.h"
#include "core/text/language.h"
#include "core/text/translated.h"

#include <algorithm>
#include <optional>

#ifndef TR58H61_VERSION
#error "TR58H61_VERSION must name the project's version"
#endif

namespace cli {

namespace {

// Modbus gives a sensor an address from 1 to 247, and the window and the simulator take the same.
constexpr int kHighestStation = bus::kHighestStation;
// The check of --port, its help and its error message all take the bound from here.
constexpr int kHighestPort = 255;
// --from and --to are each held to these two bounds; finish() checks their order.
constexpr int kLowestScanAddress = bus::kLowestStation;
constexpr int kHighestScanAddress = bus::kHighestStation;
// 24 hours in milliseconds, 86,400,000, which fits an int. It bounds --timeout, --interval and
// --gap.
constexpr int kLongestWaitMs = 24 * 3600 * 1000;
// Bounds --retries, which counts the further attempts: 0 leaves a single one.
constexpr int kMostRetries = 100;
// Kept below the largest 32-bit int, 2,147,483,647, because whole() narrows its result to int. It
// bounds --count and --drop-after.
constexpr int kMostPolls = 2000000000;
// Where a help line's text starts, after the option or the command.
constexpr int kOptionColumn = 20;
// Wider than the option column, as a command's form carries its arguments and options.
// programHelpText() also decides by it whether a full synopsis fits.
constexpr int kCommandColumn = 41;

// The tables hold their names as char pointers. A null pointer there stands for "none", and the
// callers test the fields that may be null before they come here.
QString fromUtf8(const char* text)
{
    return QString::fromUtf8(text);
}

QString number(long long value)
{
    return QString::number(value);
}

// "24, 27, 28 and 29"
QString rawRegisterList()
{
    // The last item is taken off and set behind the "and": 24, 27, 28 and 29 give the parts "24,
    // 27, 28" and "29". takeLast() needs a list that is not empty, so kRawRegisters must hold at
    // least one register.
    QStringList items;
    for (const int reg : params::kRawRegisters)
        items << number(reg);
    const QString last = items.takeLast();
    return text::translated("CommandLine", "%1 and %2").arg(items.join(QStringLiteral(", ")), last);
}

// "2 to 6": the registers shown one way, which follow one another.
QString shownRange(params::Shown shown)
{
    // first stays at the first match while last moves on with each one. The result is a true range
    // only as long as the rows shown one way stand together in ascending order; without a match it
    // reads "0 to 0".
    int first = 0, last = 0;
    for (const params::RegisterRow& row : params::kRegisterMap) {
        if (row.shown != shown)
            continue;
        // 0 doubles as "none found yet", so this relies on no row having register 0.
        if (first == 0)
            first = row.registerWritten;
        last = row.registerWritten;
    }
    return text::translated("CommandLine", "%1 to %2").arg(first).arg(last);
}

// Used by the help and by the messages of parseRegister(), so both name the same bounds.
QString rowRange()
{
    return text::translated("CommandLine", "%1 to %2")
        .arg(params::kFirstRowRegister)
        .arg(params::kLastRowRegister);
}

// The last register is the first plus the count less one: 20 registers from 2 on end at 21.
QString readAllRange()
{
    return text::translated("CommandLine", "%1 to %2")
        .arg(params::kReadAllFirstRegister)
        .arg(params::kReadAllFirstRegister + params::kReadAllCount - 1);
}

// The command list shared by the options that both calibrations take and no other command does,
// such as --write and the texts about the probe and the reference instrument.
const std::vector<Command>& calibrations()
{
    static const std::vector<Command> commands{Command::CalibrateMoisture, Command::CalibratePt100};
    return commands;
}

// This table drives both parsing and help: option() learns from it whether an option is allowed
// here and takes a value, and optionLines() and synopsis() print the rows in this order. A new
// option needs a row here and a case in apply().
std::vector<OptionSpec> makeOptionTable()
{
    using G = OptionGroup;
    using C = Command;
    // A row holds the id, the long name, the short name or null, the name of the value or null for
    // a flag, the help group, the commands that take it, whether it is required, and the help
    // text. An empty command list means that the option is accepted anywhere, even before the
    // command. The required mark shapes only the synopsis here; it is finish() that insists on the
    // option.
    return {
        {OptionId::Port,
         "--port",
         nullptr,
         "N",
         G::Line,
         {},
         false,
         text::translated("CommandLine",
                          "serial port COM<N>, 1 to %1: $TR58H61_COM<N> if set, else the first\n"
                          "of /dev/ttyUSB<N-1>, /dev/ttyACM<N-1>, /dev/ttyS<N-1> (default 1)")
             .arg(kHighestPort)},
        {OptionId::Device,
         "--device",
         nullptr,
         "PATH",
         G::Line,
         {},
         false,
         text::translated("CommandLine", "a serial device; a bare name (ttyUSB0) is looked up under /dev")},
        {OptionId::Tcp,
         "--tcp",
         nullptr,
         "HOST:PORT",
         G::Line,
         {},
         false,
         text::translated("CommandLine",
                          "the same RTU frames over TCP, as RS-485 device servers carry them")},
        {OptionId::Baud,
         "--baud",
         nullptr,
         "RATE",
         G::Line,
         {},
         false,
         text::translated("CommandLine", "baud rate, 8 data bits, no parity, 1 stop bit (default 9600)")},
        {OptionId::Station,
         "--station",
         nullptr,
         "ADDR",
         G::Line,
         {},
         false,
         text::translated(
             "CommandLine",
             "address of the sensor, 1 to %1 (default 1); the address read goes\nto %2 whatever it is")
             .arg(kHighestStation)
             .arg(address::kReadAddress)},
        {OptionId::Timeout,
         "--timeout",
         nullptr,
         "MS",
         G::Line,
         {},
         false,
         text::translated("CommandLine",
                          "time-out of one attempt (default 200 ms plus the answer's wire time)")},
        {OptionId::Retries,
         "--retries",
         nullptr,
         "N",
         G::Line,
         {},
         false,
         text::translated("CommandLine",
                          "further attempts after a time-out or a bad CRC, 0 to %1 (default 2)")
             .arg(kMostRetries)},
        {OptionId::Format,
         "--format",
         nullptr,
         "FORMAT",
         G::Output,
         {},
         false,
         text::translated("CommandLine",
                          "text (default), csv (with a header line), json (one object a line),\n"
                          "influx (InfluxDB line protocol, for poll) or recipe (read-all's setup in\n"
                          "the form commission reads)")},
        {OptionId::Precision,
         "--precision",
         nullptr,
         "UNIT",
         G::Output,
         {},
         false,
         text::translated("CommandLine", "the time stamps of --format influx: ns (default) or ms")},
        {OptionId::Verbose,
         "--verbose",
         nullptr,
         nullptr,
         G::Output,
         {},
         false,
         text::translated("CommandLine", "every frame sent and received, in hex, on standard error")},
        {OptionId::Help,
         "--help",
         "-h",
         nullptr,
         G::Output,
         {},
         false,
         text::translated("CommandLine", "this help; COMMAND --help shows a command's")},
        {OptionId::Version,
         "--version",
         "-v",
         nullptr,
         G::Output,
         {},
         false,
         text::translated("CommandLine", "the program's version")},
        {OptionId::Interval,
         "--interval",
         nullptr,
         "MS",
         G::Command,
         {C::Poll},
         false,
         text::translated("CommandLine",
                          "from the start of one poll to the start of the next (default 1000);\n"
                          "0 polls as fast as the line allows")},
        {OptionId::Count,
         "--count",
         nullptr,
         "N",
         G::Command,
         {C::Poll},
         false,
         text::translated("CommandLine",
                          "the number of polls (default 1; 0, until Ctrl+C, when only --interval\n"
                          "is given)")},
        {OptionId::From,
         "--from",
         nullptr,
         "A",
         G::Command,
         {C::Scan},
         false,
         text::translated("CommandLine", "the first address polled, %1 to %2 (default %1)")
             .arg(kLowestScanAddress)
             .arg(kHighestScanAddress)},
        {OptionId::To,
         "--to",
         nullptr,
         "B",
         G::Command,
         {C::Scan},
         false,
         text::translated("CommandLine", "the last address polled, %1 to %2 (default %2)")
             .arg(kLowestScanAddress)
             .arg(kHighestScanAddress)},
        {OptionId::Points,
         "--points",
         nullptr,
         "M:V,...",
         G::Command,
         {C::CalibrateMoisture},
         true,
         text::translated("CommandLine", "six points M:V, from dry to wet, joined by ','")},
        {OptionId::Low,
         "--low",
         nullptr,
         "R:V",
         G::Command,
         {C::CalibratePt100},
         true,
         text::translated("CommandLine", "resistance and raw value at the low point")},
        {OptionId::High,
         "--high",
         nullptr,
         "R:V",
         G::Command,
         {C::CalibratePt100},
         true,
         text::translated("CommandLine", "resistance and raw value at the high point")},
        {OptionId::Write, "--write", nullptr, nullptr, G::Command, calibrations(), false,
         text::translated("CommandLine",
                          "write the results to the sensor at --station, read each back, compare")},
        {OptionId::Record,
         "--record",
         nullptr,
         "FILE",
         G::Command,
         {C::CalibrateMoisture, C::CalibratePt100, C::Commission},
         false,
         text::translated("CommandLine",
                          "append the run to FILE (created if missing) as JSON lines: see the\n"
                          "manual page for the lines of a run")},
        {OptionId::Gap,
         "--gap",
         nullptr,
         "MS",
         G::Command,
         {C::Poll},
         false,
         text::translated("CommandLine",
                          "several stations: the silence between an answer (or a time-out) and\n"
                          "the next request (default 3.5 characters, 1.75 ms above 19200 Bd)")},
        {OptionId::DropAfter,
         "--drop-after",
         nullptr,
         "N",
         G::Command,
         {C::Poll},
         false,
         text::translated("CommandLine", "several stations: stop asking a station after N rounds without an\n"
                                         "answer (default: ask it every round)")},
        {OptionId::Bauds,
         "--bauds",
         nullptr,
         "LIST",
         G::Command,
         {C::Find, C::Scan},
         false,
         text::translated("CommandLine",
                          "the rates tried in turn, joined by ',' (find: 4800,9600,14400,19200;\n"
                          "scan: the --baud)")},
        {OptionId::Auto,
         "--auto",
         nullptr,
         nullptr,
         G::Command,
         {C::Commission},
         false,
         text::translated("CommandLine",
                          "go on by itself when a new sensor answers after the last one left")},
        {OptionId::Once,
         "--once",
         nullptr,
         nullptr,
         G::Command,
         {C::Commission},
         false,
         text::translated("CommandLine", "commission one sensor and end")},
        {OptionId::Session,
         "--session",
         nullptr,
         "N",
         G::Command,
         {C::Report},
         false,
         text::translated("CommandLine",
                          "the session of the record to report, 1 the first (default: the last)")},
        {OptionId::Output,
         "--output",
         "-o",
         "FILE",
         G::Command,
         {C::Report},
         false,
         text::translated("CommandLine",
                          "write the report to FILE: PDF for a name ending in .pdf, otherwise HTML\n"
                          "('-' for standard output)")},
        {OptionId::Verify,
         "--verify",
         nullptr,
         nullptr,
         G::Command,
         {C::Report},
         false,
         text::translated("CommandLine",
                          "check the record's hash chain and say, run by run, which lines were\n"
                          "changed or taken out, instead of writing a report")},
        {OptionId::ProbeSerial, "--probe-serial", nullptr, "TEXT", G::Command, calibrations(), false,
         text::translated("CommandLine", "the probe's serial number, for the record and the report")},
        {OptionId::ProbeTag, "--probe-tag", nullptr, "TEXT", G::Command, calibrations(), false,
         text::translated("CommandLine", "the probe's tag (where it is known by on site)")},
        {OptionId::Site, "--site", nullptr, "TEXT", G::Command, calibrations(), false,
         text::translated("CommandLine", "the site or location of the probe")},
        {OptionId::Job, "--job", nullptr, "TEXT", G::Command, calibrations(), false,
         text::translated("CommandLine", "the customer or job number")},
        {OptionId::Operator, "--operator", nullptr, "NAME", G::Command, calibrations(), false,
         text::translated("CommandLine", "who calibrates")},
        {OptionId::Reference, "--reference", nullptr, "NAME", G::Command, calibrations(), false,
         text::translated("CommandLine", "the reference instrument's name")},
        {OptionId::ReferenceSerial, "--reference-serial", nullptr, "TEXT", G::Command, calibrations(), false,
         text::translated("CommandLine", "the reference instrument's serial number")},
        {OptionId::ReferenceCertificate, "--reference-certificate", nullptr, "TEXT", G::Command,
         calibrations(), false,
         text::translated("CommandLine", "the number of the reference instrument's certificate")},
        {OptionId::ReferenceDue, "--reference-due", nullptr, "DATE", G::Command, calibrations(), false,
         text::translated("CommandLine",
                          "when the reference instrument's calibration is due, YYYY-MM-DD; a date\n"
                          "already past is warned about")},
        {OptionId::AmbientTemperature, "--ambient-temperature", nullptr, "C", G::Command, calibrations(),
         false, text::translated("CommandLine", "the room's temperature in degrees Celsius")},
        {OptionId::AmbientHumidity, "--ambient-humidity", nullptr, "RH", G::Command, calibrations(), false,
         text::translated("CommandLine", "the room's relative humidity in percent")},
        {OptionId::Tolerance, "--tolerance", nullptr, "T", G::Command, calibrations(), false,
         text::translated("CommandLine",
                          "the largest error a point may read with and pass (percent moisture or\n"
                          "degrees Celsius)")},
        {OptionId::WithAddress,
         "--with-address",
         nullptr,
         nullptr,
         G::Command,
         {C::ReadAll},
         false,
         text::translated("CommandLine",
                          "with --format recipe: the sensor's address in the recipe too, so that the\n"
                          "sensor it is put onto takes it")},
        {OptionId::Language,
         "--language",
         nullptr,
         "LANG",
         G::Command,
         {C::Report},
         false,
         text::translated("CommandLine",
                          "the report's language: zh or en (default: zh where the locale is Chinese,\n"
                          "otherwise en)")},
    };
}

// What the help says about one command. The arguments are an empty string, not null, when there
// are none, because synopsis() looks at their first character.
struct CommandSpec
{
    Command command;
    const char* arguments; // after its options in the usage: "REG..."
    QString summary;       // its line in the program's help
    QString description;   // its help before its options
    QString after;         // its help after its options
};

// Many register numbers and bounds are filled in from the constants, so a change there reaches the
// help. Those spelled out in a text, such as "registers 2 to 11", have to be changed by hand. The
// program's help follows allCommands(), not the order of these rows.
std::vector<CommandSpec> makeCommandTable()
{
    return {
        {Command::Poll, "", text::translated("CommandLine", "moisture and temperature, once or timed"),
         text::translated(
             "CommandLine",
             "Reads the measurement registers 0 and 1 and prints moisture (%) and temperature (\u2103)\n"
             "as the window shows them. With --interval or --count it polls at the interval, N times,\n"
             "or until Ctrl+C when N is 0; a poll that goes unanswered is reported on standard error\n"
             "and the polling goes on.\n"),
         text::translated("CommandLine",
                          "csv columns: time,station,moisture,temperature (ISO 8601 UTC, milliseconds);\n"
                          "no header when standard output is a file that already holds data.\n"
                          "A timed poll with a count shows its progress on standard error when that is a "
                          "terminal.\n"
                          "Exit status 1 when a poll went unanswered, 3 when the sensor refused one.\n")},
        {Command::Read, "REG...", text::translated("CommandLine", "parameter registers %1").arg(rowRange()),
         text::translated(
             "CommandLine",
             "Reads each parameter register (%1) with a request of its own and prints it as the\n"
             "window's read-all shows it, in the window's units: registers %2 as \"1.000\", %3 as\n"
             "\"93.4\", the others as whole numbers; in registers 2 to 11 but 3 a value above 30000\n"
             "counts as negative. Stops at the first register that is not answered.\n")
             .arg(rowRange(), shownRange(params::Shown::ThreeDecimals),
                  shownRange(params::Shown::OneDecimal)),
         text::translated("CommandLine", "csv columns: register,value,raw (the register's own value)\n")},
        {Command::Write, "REG VALUE",
         text::translated("CommandLine", "write a parameter register, read it back, compare"),
         text::translated("CommandLine",
                          "Writes VALUE, in the window's units, to parameter register REG (%1), scaled and\n"
                          "rounded as the window writes it (registers %2 times 1000, %3 times 10), then\n"
                          "reads the register back and compares. VALUE lies from -%4 to %4, and scaled and\n"
                          "rounded it is no lower than %5 (so -35.535 in registers %2); a negative value\n"
                          "travels as the value plus 65536, and a scaled value above %4 is written as %4.\n")
             .arg(rowRange(), shownRange(params::Shown::ThreeDecimals), shownRange(params::Shown::OneDecimal))
             .arg(params::kWriteBound)
             .arg(params::kLowestWritten),
         text::translated("CommandLine",
                          "csv columns: register,value,written,read\n"
                          "Exit status 3 when the sensor refuses the write or the register reads back "
                          "otherwise.\n")},
        {Command::ReadAll, "",
         text::translated("CommandLine", "registers %1 in one request").arg(readAllRange()),
         text::translated("CommandLine",
                          "Reads registers %1 in one request. Registers 2 to 11 are shown as the window's\n"
                          "read-all shows them (a value above 30000 counts as negative, except in register "
                          "3),\n"
                          "registers 12 to 21 as a single read shows them.\n")
             .arg(readAllRange()),
         text::translated("CommandLine", "csv columns: register,value,raw (the register's own value)\n")},
        {Command::Voltage, "REG...",
         text::translated("CommandLine", "raw voltage registers %1").arg(rawRegisterList()),
         text::translated(
             "CommandLine",
             "Reads raw registers as whole numbers: %1 (PT100), %2 (voltage maximum), %3 (voltage\n"
             "minimum), %4 (present voltage).\n")
             .arg(params::kRawPt100Offset)
             .arg(params::kLargestVoltageOffset)
             .arg(params::kSmallestVoltageOffset)
             .arg(params::kVoltageReadingOffset),
         text::translated("CommandLine", "csv columns: register,value\n")},
        {Command::Address, "", text::translated("CommandLine", "the address of the one sensor on the line"),
         text::translated("CommandLine",
                          "Asks address %1, which a sensor answers from its own address, for the address of "
                          "the\n"
                          "one sensor on the line. With more than one sensor on the line the answers "
                          "collide.\n")
             .arg(address::kReadAddress),
         text::translated("CommandLine", "csv columns: address\n")},
        {Command::SetAddress, "NEW",
         text::translated("CommandLine", "change the address of --station to NEW"),
         text::translated(
             "CommandLine",
             "Changes the address of the sensor at --station to NEW (1 to %1, as the window allows),\n"
             "then polls NEW to confirm. The sensor may answer the change from either address, in its\n"
             "own six-byte layout (byte 3 the new address) or as an echo of the request. Station 0 is\n"
             "never written.\n")
             .arg(address::kHighestNewAddress),
         text::translated("CommandLine",
                          "csv columns: station,address\n"
                          "Exit status 1 when no sensor answers a poll at NEW afterwards; 3 when the sensor "
                          "refuses\n"
                          "the change or reports another address.\n")},
        {Command::Scan, "", text::translated("CommandLine", "poll each address, list those that answer"),
         text::translated("CommandLine",
                          "Polls each address from A to B and lists those that answer, with their moisture\n"
                          "and temperature. Each address gets one attempt unless --retries is given.\n"
                          "Shows its progress on standard error when that is a terminal.\n"),
         text::translated("CommandLine", "csv columns: station,moisture,temperature\n"
                                         "Exit status 1, with a message, when no address answers.\n")},
        {Command::CalibrateMoisture, "",
         text::translated("CommandLine", "the five moisture-curve coefficients"),
         text::translated("CommandLine",
                          "Six points of the moisture curve, from dry to wet, each the moisture in percent\n"
                          "and the sensor's raw voltage there (voltage register %1). Prints the five "
                          "segment\n"
                          "coefficients (registers %2) as the window computes them.\n")
             .arg(params::kVoltageReadingOffset)
             .arg(text::translated("CommandLine", "%1 to %2")
                      .arg(params::registerOfRow(params::kFirstCoefficientRow))
                      .arg(params::registerOfRow(params::kFirstCoefficientRow + 4))),
         text::translated("CommandLine",
                          "Without --write nothing is sent and no port is opened.\n"
                          "csv columns: register,value (with --write: register,value,written,read)\n")},
        {Command::CalibratePt100, "", text::translated("CommandLine", "the PT100 slope LA and offset OF"),
         text::translated(
             "CommandLine",
             "The PT100's resistance in ohms and the sensor's raw value there (voltage register\n"
             "%1), at a low and at a high temperature. Prints the slope LA (register %2) and "
             "the\n"
             "offset OF (register %3).\n")
             .arg(params::kRawPt100Offset)
             .arg(params::registerOfRow(params::kSlopeRow))
             .arg(params::registerOfRow(params::kOffsetRow)),
         text::translated("CommandLine",
                          "Without --write nothing is sent and no port is opened.\n"
                          "csv columns: register,value (with --write: register,value,written,read)\n")},
        {Command::Report, "RECORD",
         text::translated("CommandLine", "a calibration session of a record as a printable report"),
         text::translated(
             "CommandLine",
             "Writes one session of the calibration record RECORD (written by --record or by the\n"
             "window's calibration assistant) as a report laid out as a calibration certificate:\n"
             "the probe and the job, the reference instrument, the conditions, each point's\n"
             "reference, reading as found and as left, errors and verdict, the registers before\n"
             "and after, and lines to sign. A FILE ending in .pdf gets the window's PDF, any\n"
             "other name printable HTML. With --verify it checks the record's hash chain\n"
             "instead. Sends nothing.\n"),
         text::translated("CommandLine",
                          "Exit status 2 when RECORD cannot be read or holds no such session; with\n"
                          "--verify 3 when a line was changed or the chain is broken.\n")},
        {Command::Ports, "", text::translated("CommandLine", "the serial devices, by what they are"),
         text::translated("CommandLine",
                          "Lists each serial device of the machine: the window's COM number that opens it,\n"
                          "its /dev/serial/by-id name (one that survives re-plugging) and the adapter's USB\n"
                          "maker, product and serial number. Sends nothing and opens no port.\n"),
         text::translated("CommandLine", "csv columns: port,device,by-id,manufacturer,product,serial\n")},
        {Command::Find, "",
         text::translated("CommandLine", "the one sensor on the line: its address and rate"),
         text::translated(
             "CommandLine",
             "Asks address %1, which a sensor answers from its own address, once at each rate in\n"
             "turn, with the time-out fitted to the rate, and prints the address and the rate of\n"
             "the first clean answer. With more than one sensor on the line the answers collide:\n"
             "reported as garbled.\n")
             .arg(address::kReadAddress),
         text::translated("CommandLine",
                          "csv columns: address,baud\n"
                          "Exit status 1, with a message, when nothing answers at any rate or the answer is\n"
                          "garbled.\n")},
        {Command::Commission, "RECIPE",
         text::translated("CommandLine", "give sensor after sensor an address and parameters"),
         text::translated(
             "CommandLine",
             "A production line's loop, from the JSON recipe RECIPE (see the manual page): for each\n"
             "sensor, find it at the recipe's rate, give it its address (never one that answers\n"
             "already), confirm with a poll, write each parameter with read-back, poll once and\n"
             "check the reading, append a line to the record and print the verdict; then wait\n"
             "for the next sensor (Enter, or with --auto by itself). A sensor that fails a step is\n"
             "left as far as it got, recorded as failed, and the loop goes on. Ctrl+C ends between\n"
             "sensors, or after the record line of the sensor in hand.\n"),
         text::translated("CommandLine",
                          "csv columns: time,old_address,new_address,result,reason\n"
                          "Exit status 0 when every sensor passed, 1 when one did not answer, 3 when one\n"
                          "failed a check; 5 when the record cannot be written; 2 for a recipe that is\n"
                          "wrong.\n")},
    };
}

// The table is built at the first call and kept, so its texts stay as they were translated then.
// The language has to be chosen before anything asks for help.
const std::vector<CommandSpec>& commandTable()
{
    static const std::vector<CommandSpec> table = makeCommandTable();
    return table;
}

// The reference points into the static table and stays valid until the program ends.
const CommandSpec& commandSpec(Command command)
{
    for (const CommandSpec& row : commandTable()) {
        if (row.command == command)
            return row;
    }
    // Reached only for a command without a row, which then gets the help of the first row, poll. A
    // new command needs its own row in makeCommandTable().
    return commandTable().front();
}

// False for an option with an empty command list. option() therefore tests for the empty list
// before asking here, while synopsis() relies on the answer to leave the general options out.
bool takes(const OptionSpec& option, Command command)
{
    return std::find(option.commands.begin(), option.commands.end(), command) != option.commands.end();
}

// "--port N", "-h, --help"
QString optionForm(const OptionSpec& option)
{
    // Only --help, --version and --output have a short name; for the others the comma goes
    // together with it.
    QString form = option.shortName ? fromUtf8(option.shortName) + QStringLiteral(", ") : QString();
    form += fromUtf8(option.name);
    if (option.valueName)
        form += QLatin1Char(' ') + fromUtf8(option.valueName);
    return form;
}

// A help entry: the form, then the text from the column on, its further lines indented to it.
QString helpEntry(const QString& form, const QString& text, int column)
{
    // A form needs two spaces before it and at least two after it, or the text moves to the next
    // line. At column 20 a form of 16 characters still fits (2 + 16 + 2), while "--probe-serial
    // TEXT" with its 19 gets a line of its own.
    QString entry = QStringLiteral("  ") + form;
    if (entry.size() + 2 > column)
        entry += QLatin1Char('\n') + QString(column, QLatin1Char(' '));
    else
        entry = entry.leftJustified(column);
    QString indented = text;
    indented.replace(QLatin1Char('\n'), QLatin1Char('\n') + QString(column, QLatin1Char(' ')));
    return entry + indented + QLatin1Char('\n');
}

// Without a command the whole group is listed, as the program's help does for the line and output
// options. With one, only the options whose list names it are. An empty result tells commandHelp()
// to leave the section out.
QString optionLines(OptionGroup group, std::optional<Command> command)
{
    QString lines;
    for (const OptionSpec& option : optionTable()) {
        if (option.group == group && (!command || takes(option, *command)))
            lines += helpEntry(optionForm(option), option.help, kOptionColumn);
    }
    return lines;
}

// "calibrate pt100 --low R:V --high R:V [--write] [--record FILE]"; with `brief` only what the
// command needs.
QString synopsis(Command command, bool brief)
{
    // Only options that name this command appear; --port and the other general ones are covered by
    // the "[OPTIONS]" in the usage line.
    QString line = commandName(command);
    const char* arguments = commandSpec(command).arguments;
    if (*arguments)
        line += QLatin1Char(' ') + fromUtf8(arguments);
    for (const OptionSpec& option : optionTable()) {
        // In the brief form the optional ones go: "calibrate pt100 --low R:V --high R:V" is what
        // remains of that command, and "poll" of poll.
        if (!takes(option, command) || (brief && !option.required))
            continue;
        const QString form = fromUtf8(option.name) +
                             (option.valueName ? QLatin1Char(' ') + fromUtf8(option.valueName) : QString());
        line += QLatin1Char(' ') + (option.required ? form : QLatin1Char('[') + form + QLatin1Char(']'));
    }
    return line;
}

// The general options are explained in full, while a command's own options show up only in its
// form; their explanations are left to the help of the command.
QString programHelpText()
{
    QString help = text::translated(
        "CommandLine",
        "Usage: tr58h61-cli [OPTIONS] COMMAND [ARGS]\n"
        "\n"
        "Commissioning, logging and calibration of TR58H61 soil-moisture and PT100 sensors\n"
        "over Modbus RTU, from a terminal or a script. Every answer is checked (CRC, station,\n"
        "function, byte count, exception answers); values are the texts the window shows.\n"
        "\n");
    help += text::translated("CommandLine", "Line:\n") + optionLines(OptionGroup::Line, std::nullopt);
    help += text::translated("CommandLine", "Output:\n") + optionLines(OptionGroup::Output, std::nullopt);
    help += text::translated("CommandLine", "\nCommands:\n");
    for (const Command command : allCommands()) {
        QString form = synopsis(command, false);
        // The same sum as in helpEntry(), two spaces before the form and two after, so a form of
        // up to 37 characters shares its line with the summary. "scan [--from A] [--to B] [--bauds
        // LIST]" has 39 and shrinks to "scan".
        if (form.size() + 4 > kCommandColumn)
            form = synopsis(command, true);
        help += helpEntry(form, commandSpec(command).summary, kCommandColumn);
    }
    help += text::translated(
        "CommandLine",
        "\n"
        "Exit status: 0 success; 1 no valid answer; 2 usage error; 3 the sensor refused, or a\n"
        "read-back differs; 4 the port could not be opened; 5 the record could not be written;\n"
        "6 standard output could not be written; 7 a write was clamped at the register's largest\n"
        "value.\n");
    return help;
}

// The quotes make an empty argument, or one with spaces at its ends, visible in a message.
QString quoted(const QString& text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// A whole decimal number within the bounds, as a script types it.
std::optional<long long> wholeNumber(const QString& text, long long lowest, long long highest)
{
    // Twelve characters hold at most 999,999,999,999, far within a long long, so the conversion
    // below cannot overflow. The largest bound in use here, 2,000,000,000, needs only ten.
    if (text.isEmpty() || text.size() > 12)
        return std::nullopt;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only the digits 0 to 9 pass, after at most one plus sign: "+5" is 5 and "007" is 7,
        // while "-5", "5.0" and " 5" are refused.
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !(i == 0 && c == QLatin1Char('+')))
            return std::nullopt;
    }
    // A lone "+" gets this far and is caught by the failed conversion.
    bool ok = false;
    const long long value = text.toLongLong(&ok, 10);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// An argument that begins with a dash but is a negative number, not an option.
bool looksNegativeNumber(const QString& arg)
{
    // Lets a value such as the -5 in "write 3 -5" pass without a "--" before it. "-5", "-0.5" and
    // "-.5" count as numbers; "-", "-." and "-o" do not. Only the first characters are looked at,
    // so "-5x" passes too and is left to the code that reads the value.
    return arg.size() > 1 && arg[0] == QLatin1Char('-') &&
           (arg[1].isDigit() || (arg[1] == QLatin1Char('.') && arg.size() > 2 && arg[2].isDigit()));
}

// The command a name stands for, as typed on the command line and as its help is asked for;
// "calibrate" takes its kind from the next word.
std::optional<Command> commandFromName(const QString& name, const QString& kind)
{
    // Any kind but "pt100" gives moisture, an empty one included. This is a lookup and no check of
    // the kind; positional() makes that check itself.
    if (name == QLatin1String("calibrate"))
        return kind == QLatin1String("pt100") ? Command::CalibratePt100 : Command::CalibrateMoisture;
    for (const Command command : allCommands()) {
        // The names of the two calibrations contain a space, so a single quoted argument could
        // match them. They are left to the branch above, where the kind is a word of its own.
        if (command != Command::CalibrateMoisture && command != Command::CalibratePt100 &&
            commandName(command) == name)
            return command;
    }
    return std::nullopt;
}

// Puts the usage line, the description, the command's own options and the closing text together.
// The general options are not repeated; they stand in the program's help.
QString commandHelp(Command command)
{
    const CommandSpec& row = commandSpec(command);
    QString help = text::translated("CommandLine", "Usage: tr58h61-cli [OPTIONS] ") +
                   synopsis(command, false) + QStringLiteral("\n\n") + row.description;
    const QString options = optionLines(OptionGroup::Command, command);
    // Commands such as read and ports have no options of their own and get no empty section.
    if (!options.isEmpty())
        help += QLatin1Char('\n') + options;
    return help + QLatin1Char('\n') + row.after;
}

// "calibrate --help" shows both kinds.
QString helpFor(const QString& name, const QString& kind)
{
    // An unknown name, or none at all, falls back on the help of the whole program.
    const auto command = commandFromName(name, kind);
    if (!command)
        return programHelpText();
    if (name == QLatin1String("calibrate") && kind.isEmpty())
        return commandHelp(Command::CalibrateMoisture) + QLatin1Char('\n') +
               commandHelp(Command::CalibratePt100);
    return commandHelp(*command);
}

// Compares whole names, so a shortened "--verb" finds nothing. The pointer goes into the static
// option table and is null for an unknown name.
const OptionSpec* findOption(const QString& name)
{
    for (const OptionSpec& option : optionTable()) {
        if (name == QLatin1String(option.name) ||
            (option.shortName && name == QLatin1String(option.shortName)))
            return &option;
    }
    return nullptr;
}

// Walks the arguments once. Every fault is noted and the walk goes on, so that --help later on
// the line still answers; the first fault's message is the one reported.
class Parser
{
public:
    // The list is held by reference and has to live as long as the parser.
    explicit Parser(const QStringList& arguments) : m_args(arguments) {}

    // Meant for one call per object, since the flags, the positionals and the first fault are not
    // reset.
    ParseOutcome run();

private:
    // Later faults are dropped, as they are often consequences of the first: in "--interval 500
    // poll" the misplaced option is reported, not the 500 that is then tried as a command. The
    // result is false each time, so that a check can end in "return fail(...)".
    bool fail(UsageError error, const QStringList& arguments = {})
    {
        if (m_error == UsageError::None) {
            m_error = error;
            m_errorArguments = arguments;
        }
        return false;
    }
    // The value of the option at m_index: "--opt=value" or the next argument.
    std::optional<QString> valueOf(const QString& option, const QString& inlineValue, bool hasInline);
    // False when the option is not one the program or the command so far takes.
    bool option(const QString& name, const QString& inlineValue, bool hasInline);
    // Has no result to look at: a bad value is noted through fail() and the walk goes on.
    void apply(OptionId id, const QString& name, const QString& value);
    bool positional(const QString& arg);
    bool finish();

    bool setLine(LineKind kind);
    bool parseStation(const QString& text);
    bool parseTcp(const QString& text);
    bool parseBauds(const QString& text);
    std::optional<int> whole(UsageError error, const QString& option, const QString& text, long long lowest,
                             long long highest, const QStringList& more = {});
    bool parseRegister(const QString& text, bool voltage);
    bool splitPoint(const QString& option, const QString& text, QString& first, QString& second);
    bool parsePoints(const QString& text);

    const QStringList& m_args;
    // The argument in hand. valueOf() moves it on when it takes the next argument as a value, so
    // that run() does not meet that one again.
    int m_index = 0;
    Options m_options;
    bool m_help = false;
    bool m_version = false;
    // Tells a line chosen by the user from the default one; without it setLine() could not know
    // whether --tcp contradicts anything.
    bool m_lineGiven = false;
    // finish() has to know whether --interval and --count were typed, not only what they hold,
    // because an interval without a count changes the number of polls.
    bool m_intervalGiven = false;
    bool m_countGiven = false;
    QString m_commandName; // as typed: "calibrate" waits for its kind
    // Until this is set, the command in m_options is not the user's choice and must not be relied
    // on. After "calibrate" alone it is still false.
    bool m_haveCommand = false;
    bool m_optionsEnded = false;
    // What follows the command, kept as typed until finish() can judge it by the command.
    QStringList m_positionals;
    UsageError m_error = UsageError::None;
    QStringList m_errorArguments;
};

// The next argument is taken whatever it looks like, so "--ambient-temperature -5" works, and
// "--port --verbose" takes "--verbose" as the port. An inline value may be empty, as in "--site=";
// whether that will do is decided in apply().
std::optional<QString> Parser::valueOf(const QString& option, const QString& inlineValue, bool hasInline)
{
    if (hasInline)
        return inlineValue;
    if (m_index + 1 >= m_args.size()) {
        fail(UsageError::NeedsValue, {option});
        return std::nullopt;
    }
    return m_args[++m_index];
}

// A refusal passes on the option, the typed text in quotes and then what is in more, such as the
// bounds for the message. The narrowing to int is sound only while callers keep both bounds within
// an int.
std::optional<int> Parser::whole(UsageError error, const QString& option, const QString& text,
                                 long long lowest, long long highest, const QStringList& more)
{
    const auto value = wholeNumber(text, lowest, highest);
    if (!value) {
        fail(error, QStringList{option, quoted(text)} + more);
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

bool Parser::setLine(LineKind kind)
{
    // The same kind may come twice, and the later value then counts; two different kinds are
    // refused. "--port 2 --port 3" opens COM3, "--port 2 --tcp HOST:PORT" is a fault.
    if (m_lineGiven && m_options.line.kind != kind)
        return fail(UsageError::OneLine);
    m_lineGiven = true;
    m_options.line.kind = kind;
    return true;
}

bool Parser::parseBauds(const QString& text)
{
    // A second --bauds replaces the first instead of adding to it. When an item is refused, the
    // rates before it stay in the list, but the noted fault keeps run() from handing the options
    // out.
    m_options.bauds.clear();
    for (const QString& item : text.split(QLatin1Char(','))) {
        // An empty item, as after a trailing comma, is no number and is refused with the whole
        // list. The bounds keep the value within an int before it is cast; supportsRate() decides
        // which rates are offered.
        const auto rate = wholeNumber(item, 1, 4000000);
        if (!rate || !MSComm::supportsRate(static_cast<int>(*rate)))
            return fail(UsageError::BaudsNotOffered, {quoted(text), quoted(item)});
        // The order is kept as typed, and a rate may stand in the list only once: "9600,4800,9600"
        // is refused with 9600 named.
        if (std::find(m_options.bauds.begin(), m_options.bauds.end(), *rate) != m_options.bauds.end())
            return fail(UsageError::BaudsTwice, {quoted(text), QString::number(*rate)});
        m_options.bauds.push_back(static_cast<int>(*rate));
    }
    return true;
}

bool Parser::parseStation(const QString& text)
{
    // Cleared even when a single address follows, so that a later "--station 5" replaces an
    // earlier list.
    m_options.stations.clear();
    if (bus::looksLikeList(text)) {
        const bus::StationList list = bus::parseStationList(text);
        switch (list.kind) {
        case bus::StationList::Kind::Ok:
            break;
        case bus::StationList::Kind::NotAStation:
            return fail(UsageError::StationNotInList,
                        {quoted(text), quoted(list.item), QString::number(bus::kLowestStation),
                         QString::number(bus::kHighestStation)});
        case bus::StationList::Kind::Downward:
            return fail(UsageError::StationRangeDownward, {quoted(text), quoted(list.item)});
        case bus::StationList::Kind::Twice:
            return fail(UsageError::StationTwice, {quoted(text), QString::number(list.station)});
        }
        m_options.stations = list.stations;
        // The single-station fields take the first address of the list, which an Ok result must
        // therefore contain. stations holds them all.
        m_options.station = list.stations.front();
        m_options.stationText = QString::number(list.stations.front());
        return true;
    }
    // The window's rule for its station field: the integer part of a number, one byte.
    const auto number = num::parseNumber(text);
    if (!number)
        return fail(UsageError::StationNotNumber, {quoted(text)});
    // The fraction is dropped, so 3.7 means station 3. toByte() can come back empty, and such a
    // number gets the out-of-range message.
    const auto station = num::toByte(num::integerPart(*number));
    // Address 0 is the Modbus broadcast, which no device answers, so it has a message of its own.
    // Numbers from 248 to 255 fit a byte but lie above the highest station and are refused here.
    if (!station || *station == 0 || *station > kHighestStation) {
        if (station && *station == 0)
            return fail(UsageError::StationBroadcast);
        return fail(UsageError::StationOutOfRange,
                    {quoted(text), QString::number(kHighestStation), QString::number(address::kReadAddress)});
    }
    // The text is kept as typed beside the number, because frames are built from the text while
    // messages and the record use the number.
    m_options.stationText = text;
    m_options.station = *station;
    return true;
}

// parseHostPort() names the problem and each kind gets the message that fits. The line may be
// dereferenced only after the switch, once no problem is left.
bool Parser::parseTcp(const QString& text)
{
    HostPortProblem problem = HostPortProblem::None;
    const std::optional<HostPort> line = parseHostPort(text, &problem);
    switch (problem) {
    case HostPortProblem::None:
        break;
    case HostPortProblem::Brackets:
        return fail(UsageError::TcpBrackets, {quoted(text)});
    case HostPortProblem::NoHost:
    case HostPortProblem::Port:
        return fail(UsageError::TcpPort, {quoted(text)});
    case HostPortProblem::NoColon:
    case HostPortProblem::BadHost:
        return fail(UsageError::TcpNotHostPort, {quoted(text)});
    }
    m_options.line.host = line->host;
    m_options.line.tcpPort = line->port;
    return true;
}

// Returns true also when the value is missing or wrong, since that fault is noted already. False
// makes run() report the option as unknown.
bool Parser::option(const QString& name, const QString& inlineValue, bool hasInline)
{
    const OptionSpec* row = findOption(name);
    // An option tied to commands is recognised only after one of them: "poll --count 5" works and
    // "--count 5 poll" does not. For the calibrations the kind has to come first as well.
    if (!row || (!row->commands.empty() && (!m_haveCommand || !takes(*row, m_options.command))))
        return false;
    if (!row->valueName) {
        // A flag written with a value, such as "--write=no", is refused instead of being taken as
        // set.
        if (hasInline)
            fail(UsageError::TakesNoValue, {name});
        else
            apply(row->id, name, QString());
        return true;
    }
    if (const auto value = valueOf(name, inlineValue, hasInline))
        apply(row->id, name, *value);
    return true;
}

// Stores one option after checking its value alone. Whatever depends on the command or on other
// options waits for finish(), as the general options may come before the command and the rest in
// any order.
void Parser::apply(OptionId id, const QString& name, const QString& value)
{
    switch (id) {
    case OptionId::Help:
        // Only noted here; run() answers it after the whole line has been walked, when the command
        // is known.
        m_help = true;
        break;
    case OptionId::Version:
        m_version = true;
        break;
    case OptionId::Verbose:
        m_options.verbose = true;
        break;
    case OptionId::Port:
        // The kind is settled before the number is read. With a conflicting --tcp earlier on the
        // line, the conflict is the fault reported, even if the port number is bad too.
        if (setLine(LineKind::Port)) {
            if (const auto port = whole(UsageError::PortNotNumber, name, value, 1, kHighestPort,
                                        {QString::number(kHighestPort)}))
                m_options.line.port = *port;
        }
        break;
    case OptionId::Device:
        // An empty path is refused before setLine(), so it does not count as a chosen line.
        if (value.isEmpty())
            fail(UsageError::DeviceNeedsPath);
        else if (setLine(LineKind::Device))
            m_options.line.device = value;
        break;
    case OptionId::Tcp:
        if (setLine(LineKind::Tcp))
            parseTcp(value);
        break;
    case OptionId::Baud: {
        // The bounds only keep the number within an int; which rates are offered is for
        // supportsRate() to say.
        const auto rate = wholeNumber(value, 1, 4000000);
        if (!rate || !MSComm::supportsRate(static_cast<int>(*rate)))
            fail(UsageError::BaudNotOffered, {quoted(value)});
        else
            m_options.baud = static_cast<int>(*rate);
        break;
    }
    case OptionId::Station:
        parseStation(value);
        break;
    case OptionId::Timeout:
        // Starts at 1, unlike --interval and --gap, where 0 is allowed.
        if (const auto ms = whole(UsageError::TimeoutNotNumber, name, value, 1, kLongestWaitMs))
            m_options.timeoutMs = *ms;
        break;
    case OptionId::Retries:
        if (const auto n = whole(UsageError::RetriesNotNumber, name, value, 0, kMostRetries,
                                 {QString::number(kMostRetries)})) {
            m_options.retries = *n;
            // Kept apart from the number, so that a typed "--retries 2" can be told from the
            // default of 2. Scan gives each address a single attempt unless the option was typed.
            m_options.retriesGiven = true;
        }
        break;
    case OptionId::Format:
        // Recipe is a flag of its own and not a value of OutputFormat. It is set or cleared at
        // each --format, so a later "--format csv" takes it back.
        m_options.recipeFormat = value == QLatin1String("recipe");
        if (m_options.recipeFormat)
            break;
        if (value == QLatin1String("text"))
            m_options.format = OutputFormat::Text;
        else if (value == QLatin1String("csv"))
            m_options.format = OutputFormat::Csv;
        else if (value == QLatin1String("json"))
            m_options.format = OutputFormat::Json;
        else if (value == QLatin1String("influx"))
            m_options.format = OutputFormat::Influx;
        else
            fail(UsageError::FormatUnknown, {quoted(value)});
        break;
    case OptionId::Precision:
        if (value == QLatin1String("ns"))
            m_options.influxPrecision = logging::InfluxPrecision::Nanoseconds;
        else if (value == QLatin1String("ms"))
            m_options.influxPrecision = logging::InfluxPrecision::Milliseconds;
        else
            fail(UsageError::PrecisionUnknown, {quoted(value)});
        break;
    case OptionId::Interval:
        // 0 is accepted and asks for polls as fast as the line allows.
        if (const auto ms = whole(UsageError::IntervalNotNumber, name, value, 0, kLongestWaitMs)) {
            m_options.intervalMs = *ms;
            m_intervalGiven = true;
        }
        break;
    case OptionId::Count:
        // 0 is accepted and stands for polling until Ctrl+C; finish() sets the same value itself
        // when only an interval was given.
        if (const auto n = whole(UsageError::CountNotNumber, name, value, 0, kMostPolls)) {
            m_options.count = *n;
            m_countGiven = true;
        }
        break;
    case OptionId::From:
    case OptionId::To: {
        // Both ends are checked against the same bounds. Whether --from lies above --to can be
        // judged only when both have been read, so that is left to finish().
        const auto address =
            whole(UsageError::ScanAddressNotNumber, name, value, kLowestScanAddress, kHighestScanAddress,
                  {QString::number(kLowestScanAddress), QString::number(kHighestScanAddress)});
        if (address)
            (id == OptionId::From ? m_options.from : m_options.to) = *address;
        break;
    }
    case OptionId::Points:
        parsePoints(value);
        break;
    case OptionId::Low:
        // Kept whole for two uses: the calibration quotes it in its error message, and finish()
        // sees by it that --low was given. --high is treated the same way.
        m_options.lowText = value;
        splitPoint(name, value, m_options.lowResistance, m_options.lowRaw);
        break;
    case OptionId::High:
        m_options.highText = value;
        splitPoint(name, value, m_options.highResistance, m_options.highRaw);
        break;
    case OptionId::Write:
        m_options.write = true;
        break;
    case OptionId::Record:
        // An empty name is noted as a fault and stored all the same; it is the noted fault that
        // keeps the run from starting. --output works alike.
        if (value.isEmpty())
            fail(UsageError::RecordNeedsFile);
        m_options.recordPath = value;
        break;
    case OptionId::Session: {
        // Sessions count from 1, and the upper bound keeps the number within an int.
        const auto n = wholeNumber(value, 1, 1000000000);
        if (!n)
            fail(UsageError::SessionNotNumber, {quoted(value)});
        else
            m_options.reportSession = static_cast<int>(*n);
        break;
    }
    case OptionId::Gap:
        if (const auto ms = whole(UsageError::GapNotNumber, name, value, 0, kLongestWaitMs))
            m_options.gapMs = *ms;
        break;
    case OptionId::DropAfter:
        // Starts at 1, since a limit of 0 silent rounds would be reached before a station was
        // asked at all.
        if (const auto n = whole(UsageError::RoundsNotNumber, name, value, 1, kMostPolls))
            m_options.dropAfter = *n;
        break;
    case OptionId::Bauds:
        parseBauds(value);
        break;
    case OptionId::Auto:
        m_options.autoNext = true;
        break;
    case OptionId::Once:
        m_options.once = true;
        break;
    case OptionId::Output:
        if (value.isEmpty())
            fail(UsageError::OutputNeedsFile);
        m_options.reportOutput = value;
        break;
    case OptionId::Language:
        // Only the name is checked here. It is stored as typed, and the language it stands for is
        // not kept.
        if (!text::languageNamed(value))
            fail(UsageError::LanguageUnknown, {quoted(value)});
        m_options.reportLanguage = value;
        break;
    case OptionId::Verify:
        m_options.verify = true;
        break;
    case OptionId::ProbeSerial:
        // The texts about the probe, the job and the reference instrument are taken as typed,
        // empty ones included. They describe the calibration and do not steer it.
        m_options.probeSerial = value;
        break;
    case OptionId::ProbeTag:
        m_options.probeTag = value;
        break;
    case OptionId::Site:
        m_options.site = value;
        break;
    case OptionId::Job:
        m_options.job = value;
        break;
    case OptionId::Operator:
        m_options.operatorName = value;
        break;
    case OptionId::Reference:
        m_options.reference = value;
        break;
    case OptionId::ReferenceSerial:
        m_options.referenceSerial = value;
        break;
    case OptionId::ReferenceCertificate:
        m_options.referenceCertificate = value;
        break;
    case OptionId::ReferenceDue:
        // A day that does not exist, such as 30 February, gives an invalid date and is refused
        // along with any other unreadable text. A date already past is accepted here; the
        // calibration warns about it.
        m_options.referenceDue = QDate::fromString(value, Qt::ISODate);
        if (!m_options.referenceDue.isValid())
            fail(UsageError::ReferenceDueNotDate, {quoted(value)});
        break;
    case OptionId::AmbientTemperature:
    case OptionId::AmbientHumidity:
    case OptionId::Tolerance: {
        // The three options share one check and differ in the sign alone: the room's temperature
        // may lie below zero, while humidity and tolerance start at 0. The typed number then goes
        // to the field its id selects.
        const auto number = num::parseNumber(value);
        const bool negative = number && *number < 0;
        if (!number || (id != OptionId::AmbientTemperature && negative)) {
            fail(id == OptionId::AmbientTemperature ? UsageError::NotANumber : UsageError::NotANumberFromZero,
                 {name, quoted(value)});
            break;
        }
        (id == OptionId::AmbientTemperature ? m_options.ambientTemperature
         : id == OptionId::AmbientHumidity  ? m_options.ambientHumidity
                                            : m_options.tolerance) = *number;
        break;
    }
    case OptionId::WithAddress:
        m_options.withAddress = true;
        break;
    }
}

// Splits at the colon and leaves both halves as text: "12.5:830" gives "12.5" and "830". Whether
// they are numbers is found out by the calculation, which can name the point and the field at
// fault. Without exactly one colon the two results are left untouched.
bool Parser::splitPoint(const QString& option, const QString& text, QString& first, QString& second)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return fail(UsageError::PointNotTwoNumbers, {option, quoted(text)});
    first = parts[0];
    second = parts[1];
    return true;
}

bool Parser::parsePoints(const QString& text)
{
    // Kept whole so that the calibration can quote it in an error message and finish() can tell
    // that --points was given.
    m_options.pointsText = text;
    const QStringList points = text.split(QLatin1Char(','));
    // The texts go into arrays with one place per point, so the count has to be right before the
    // first is stored. An empty text splits into one empty item and is refused here too.
    if (points.size() != kMoisturePoints)
        return fail(UsageError::PointsNotSix, {quoted(text), QString::number(points.size())});
    for (int k = 0; k < kMoisturePoints; ++k) {
        // Points are labelled from 1 in messages and stored from 0.
        if (!splitPoint(pointLabel(k + 1), points[k], m_options.moistureTexts[static_cast<std::size_t>(k)],
                        m_options.voltageTexts[static_cast<std::size_t>(k)]))
            return false;
    }
    return true;
}

bool Parser::parseRegister(const QString& text, bool voltage)
{
    // These bounds are the range of a 16-bit register address, so 70000 gets the same message as a
    // word that is no number.
    const auto reg = wholeNumber(text, 0, 65535);
    if (!reg)
        return fail(UsageError::RegisterNotNumber, {m_commandName, quoted(text)});
    const int number = static_cast<int>(*reg);
    if (voltage && !isVoltageRegister(number))
        return fail(UsageError::NotVoltageRegister, {m_commandName, quoted(text), rawRegisterList()});
    // A raw voltage register given to read or write is told apart from other unsuitable numbers,
    // since it does exist and the voltage command reads it.
    if (!voltage && !isParameterRegister(number))
        return fail(isVoltageRegister(number) ? UsageError::VoltageNotParameter
                                              : UsageError::NotParameterRegister,
                    {m_commandName, quoted(text), rowRange()});
    // The registers stay in the order typed, and one that is repeated is kept each time.
    m_options.registers.push_back(number);
    return true;
}

// Takes the first word as the command, or the first two for calibrate, and collects the rest for
// finish().
bool Parser::positional(const QString& arg)
{
    if (!m_haveCommand) {
        // A name without a settled command can only be "calibrate", the one name that is stored
        // before its command is known.
        if (!m_commandName.isEmpty()) { // "calibrate" and its kind
            if (arg == QLatin1String("moisture"))
                m_options.command = Command::CalibrateMoisture;
            else if (arg == QLatin1String("pt100"))
                m_options.command = Command::CalibratePt100;
            else
                return fail(UsageError::CalibrateKindUnknown, {quoted(arg)});
            // The full name, such as "calibrate pt100", appears in later messages; run() splits it
            // at the space again to find the help.
            m_commandName += QLatin1Char(' ') + arg;
            m_haveCommand = true;
            return true;
        }
        const auto command = commandFromName(arg, QString());
        // An unknown word is not stored, so the next one is tried as the command. That way "foo
        // poll --help" still shows the help for poll, while without --help the fault reported is
        // "foo".
        if (!command)
            return fail(UsageError::UnknownCommand, {quoted(arg)});
        m_commandName = arg;
        // The lookup gave moisture for want of a kind. That result is passed over here, and the
        // next word decides.
        if (arg == QLatin1String("calibrate"))
            return true; // its kind comes next
        m_options.command = *command;
        m_haveCommand = true;
        return true;
    }
    m_positionals << arg;
    return true;
}

// Makes the checks that need the whole line: that there is a command, that the options go
// together, and that the number of arguments is right. run() calls it only when the walk noted no
// fault, so the values it looks at have passed apply().
bool Parser::finish()
{
    if (!m_haveCommand) {
        if (m_commandName == QLatin1String("calibrate"))
            return fail(UsageError::CalibrateNeedsKind);
        return fail(UsageError::NoCommand);
    }
    const QString name = m_commandName;
    const Command c = m_options.command;
    // These four commands accept several stations; the others work with one and refuse a longer
    // list instead of quietly using its first address.
    const bool takesList =
        c == Command::Poll || c == Command::Read || c == Command::ReadAll || c == Command::Voltage;
    if (m_options.stations.size() > 1 && !takesList)
        return fail(UsageError::StationListHere, {name});
    if (m_options.format == OutputFormat::Influx && c != Command::Poll)
        return fail(UsageError::InfluxIsForPoll, {name});
    // Refuses the first argument at or after the index given. Write takes two arguments, so
    // unexpected(2) reports the third. With nothing left over it returns true, which lets a case
    // end in it.
    auto unexpected = [&](int from) {
        if (m_positionals.size() > from)
            return fail(UsageError::UnexpectedArgument, {name, quoted(m_positionals[from])});
        return true;
    };
    if (m_options.recipeFormat && m_options.command != Command::ReadAll)
        return fail(UsageError::RecipeIsForReadAll);
    switch (m_options.command) {
    case Command::Poll:
        // An interval alone means polling until Ctrl+C, which a count of 0 stands for. A typed
        // count is left as it is, whichever of the two options came first.
        if (m_intervalGiven && !m_countGiven)
            m_options.count = 0;
        return unexpected(0);
    case Command::Read:
    case Command::Voltage:
        if (m_positionals.isEmpty())
            return fail(UsageError::NeedsRegister, {name});
        // as_const() keeps the loop from detaching the shared Qt list. The first bad register ends
        // the check, and the command decides which set of registers is allowed.
        for (const QString& reg : std::as_const(m_positionals)) {
            if (!parseRegister(reg, m_options.command == Command::Voltage))
                return false;
        }
        return true;
    case Command::Write:
        if (m_positionals.size() < 2)
            return fail(UsageError::WriteNeedsRegisterAndValue);
        if (!parseRegister(m_positionals[0], false))
            return false;
        // The value stays text; whether it suits the register is not judged by this parser.
        m_options.valueText = m_positionals[1];
        return unexpected(2);
    case Command::SetAddress:
        if (m_positionals.isEmpty())
            return fail(UsageError::SetAddressNeedsNew);
        // Also left as text, without a check of its range here.
        m_options.newAddressText = m_positionals[0];
        return unexpected(1);
    case Command::Scan:
        // Equal ends are accepted and leave one address to poll.
        if (m_options.from > m_options.to)
            return fail(UsageError::ScanFromAboveTo,
                        {QString::number(m_options.from), QString::number(m_options.to)});
        return unexpected(0);
    case Command::CalibrateMoisture:
        // A --points without six points has failed in parsePoints() already, so an empty text here
        // means that the option was not given.
        if (m_options.pointsText.isEmpty())
            return fail(UsageError::CalibrateMoistureNeedsPoints);
        return unexpected(0);
    case Command::CalibratePt100:
        if (m_options.lowText.isEmpty() || m_options.highText.isEmpty())
            return fail(UsageError::CalibratePt100NeedsLowAndHigh);
        return unexpected(0);
    case Command::Report:
        if (m_positionals.isEmpty())
            return fail(UsageError::ReportNeedsRecord);
        // A report is either written or its record verified, so exactly one of --output and
        // --verify has to be there.
        if (m_options.reportOutput.isEmpty() && !m_options.verify)
            return fail(UsageError::ReportNeedsOutput);
        if (!m_options.reportOutput.isEmpty() && m_options.verify)
            return fail(UsageError::ReportOutputOrVerify);
        m_options.reportRecord = m_positionals[0];
        return unexpected(1);
    case Command::Find:
        return unexpected(0);
    case Command::Commission:
        if (m_positionals.isEmpty())
            return fail(UsageError::CommissionNeedsRecipe);
        // --auto goes on from sensor to sensor and --once ends after the first, so the two exclude
        // each other.
        if (m_options.autoNext && m_options.once)
            return fail(UsageError::CommissionAutoOrOnce);
        m_options.recipePath = m_positionals[0];
        return unexpected(1);
    case Command::ReadAll:
        if (m_options.withAddress && !m_options.recipeFormat)
            return fail(UsageError::WithAddressNeedsRecipe);
        // One recipe is one sensor's setup.
        if (m_options.recipeFormat && m_options.stations.size() > 1)
            return fail(UsageError::RecipeTakesOneStation);
        return unexpected(0);
    case Command::Address:
    case Command::Ports:
        return unexpected(0);
    }
    return true;
}

// Reads the whole line first and only then decides, in a fixed order: help, version, a fault, the
// run. The options are handed out only with Kind::Run, so a caller cannot pick up half-checked
// ones from an error.
ParseOutcome Parser::run()
{
    for (m_index = 0; m_index < m_args.size(); ++m_index) {
        const QString arg = m_args[m_index];
        // Besides plain words, a lone "-" and a negative number count as arguments. After "--"
        // everything does, even "--help" or a second "--".
        if (m_optionsEnded || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-") ||
            looksNegativeNumber(arg)) {
            positional(arg);
            continue;
        }
        if (arg == QLatin1String("--")) {
            m_optionsEnded = true;
            continue;
        }
        // The split is at the first equals sign, so a value may contain more of them:
        // "--device=/dev/a=b" gives the path "/dev/a=b".
        const int equals = arg.indexOf(QLatin1Char('='));
        // Only long options take a value this way; "-o=x" stays whole and is then unknown. A
        // position above 2 asks for at least one character between the dashes and the equals sign.
        const bool hasInline = arg.startsWith(QLatin1String("--")) && equals > 2;
        const QString name = hasInline ? arg.left(equals) : arg;
        const QString inlineValue = hasInline ? arg.mid(equals + 1) : QString();
        if (option(name, inlineValue, hasInline))
            continue;
        // Once a command is settled the message names it, since the option may well exist for
        // another command.
        if (m_haveCommand)
            fail(UsageError::CommandUnknownOption, {m_commandName, quoted(name)});
        else
            fail(UsageError::UnknownOption, {quoted(name)});
    }

    ParseOutcome outcome;
    // The stored name is either one word or "calibrate" and its kind. The first section is thus
    // the command as typed, and the second is empty for the other commands.
    const QString name = m_commandName.section(QLatin1Char(' '), 0, 0);
    const QString kind = m_commandName.section(QLatin1Char(' '), 1, 1);
    // Set before the outcome is decided, so an error also carries the command whose help applies.
    // It stays empty while no known command was typed.
    if (commandFromName(name, kind))
        outcome.helpCommand = name;
    // Help and version answer whatever else is wrong on the line.
    if (m_help) {
        outcome.kind = ParseOutcome::Kind::Help;
        outcome.text = helpFor(name, kind);
        return outcome;
    }
    // Help comes first, so a line with both --help and --version shows the help.
    if (m_version) {
        outcome.kind = ParseOutcome::Kind::Version;
        outcome.text = versionText();
        return outcome;
    }
    // Skipped once a fault is noted, as nothing it found would be reported. Its result is not
    // needed: a fault of its own lands in m_error, which is looked at next.
    if (m_error == UsageError::None)
        finish();
    if (m_error != UsageError::None) {
        outcome.kind = ParseOutcome::Kind::Error;
        outcome.error = m_error;
        outcome.errorArguments = m_errorArguments;
        outcome.text = usageErrorText(m_error, m_errorArguments);
        return outcome;
    }
    outcome.kind = ParseOutcome::Kind::Run;
    outcome.options = m_options;
    return outcome;
}

} // namespace

// Built at the first call and kept, because findOption() hands out pointers into it. The first
// option met on a command line is enough to build it, so the language of the help texts is settled
// by then.
const std::vector<OptionSpec>& optionTable()
{
    static const std::vector<OptionSpec> table = makeOptionTable();
    return table;
}

// The order in which the program's help lists the commands, and also the list a typed name is
// looked up in. Apart from the two calibrations, which have their own branch, a command missing
// here cannot be called.
const std::vector<Command>& allCommands()
{
    static const std::vector<Command> commands{
        Command::Poll,           Command::Read,    Command::Write,
        Command::ReadAll,        Command::Voltage, Command::Address,
        Command::SetAddress,     Command::Scan,    Command::CalibrateMoisture,
        Command::CalibratePt100, Command::Report,  Command::Find,
        Command::Commission,     Command::Ports};
    return commands;
}

// A parser of its own for each call keeps one line's state out of the next. The list must not
// contain the program's name, since the first plain word is taken as the command.
ParseOutcome parseArguments(const QStringList& arguments)
{
    Parser parser(arguments);
    return parser.run();
}

QString programHelp()
{
    return programHelpText();
}

// The version is joined to the texts around it at compile time, so TR58H61_VERSION has to be
// defined as a quoted string literal.
QString versionText()
{
    return QStringLiteral("tr58h61-cli " TR58H61_VERSION "\n");
}

// commandFromName() compares typed words with these names, and the help and the messages print
// them, so changing one changes what users have to type. The words of the two calibrations are
// also spelled out in positional() and commandFromName().
QString commandName(Command command)
{
    switch (command) {
    case Command::Poll:
        return QStringLiteral("poll");
    case Command::Read:
        return QStringLiteral("read");
    case Command::Write:
        return QStringLiteral("write");
    case Command::ReadAll:
        return QStringLiteral("read-all");
    case Command::Voltage:
        return QStringLiteral("voltage");
    case Command::Address:
        return QStringLiteral("address");
    case Command::SetAddress:
        return QStringLiteral("set-address");
    case Command::Scan:
        return QStringLiteral("scan");
    case Command::CalibrateMoisture:
        return QStringLiteral("calibrate moisture");
    case Command::CalibratePt100:
        return QStringLiteral("calibrate pt100");
    case Command::Report:
        return QStringLiteral("report");
    case Command::Find:
        return QStringLiteral("find");
    case Command::Commission:
        return QStringLiteral("commission");
    case Command::Ports:
        return QStringLiteral("ports");
    }
    return QString();
}

bool isParameterRegister(int reg)
{
    return params::isRowRegister(reg);
}

// Searches a list instead of testing a range, because the raw registers do not follow one another:
// 24 is one, 25 and 26 are not.
bool isVoltageRegister(int reg)
{
    return std::find(params::kRawRegisters.begin(), params::kRawRegisters.end(), reg) !=
           params::kRawRegisters.end();
}

} // namespace cli
