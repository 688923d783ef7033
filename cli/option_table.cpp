// SPDX-License-Identifier: GPL-3.0-or-later
// The option and command tables of tr58h61-cli: which options each command takes, what each
// command does, and the help texts built from both.
#include "cli/option_table.h"

#include "core/address/address_logic.h"
#include "core/params/param_logic.h"
#include "core/params/register_map.h"
#include "core/text/translated.h"

#include <algorithm>
#include <optional>

#ifndef TR58H61_VERSION
#error "TR58H61_VERSION must name the project's version"
#endif

namespace cli {

namespace {

// Where a help line's text starts, after the option or the command.
constexpr int kOptionColumn = 20;
// Wider than the options' column because a command's form can carry arguments and options. A form
// of up to 37 characters shares its line with the summary: two blanks of indent, 37 characters and
// two blanks of gap make 41.
constexpr int kCommandColumn = 41;

// For the tables' plain char strings. A null shortName or valueName means "none", and optionForm()
// and synopsis() test for it before they call this.
QString fromUtf8(const char* text)
{
    return QString::fromUtf8(text);
}

QString number(long long value)
{
    return QString::number(value);
}

// "2 to 6": the registers shown one way, which follow one another.
QString shownRange(params::Shown shown)
{
    // 0 stands for "no row found yet", which works as long as no row of the map has register 0. If
    // no row is shown this way, the text comes out as "0 to 0".
    int first = 0, last = 0;
    for (const params::RegisterRow& row : params::kRegisterMap) {
        // Rows shown another way are passed over, not taken as the end of the range. A row of
        // another kind between two matches would therefore be covered by the text, so the range is
        // right only while the matching rows are neighbours in the map.
        if (row.shown != shown)
            continue;
        if (first == 0)
            first = row.registerWritten;
        // Overwritten by each matching row, so it ends as the last match in the map's order. The
        // map has to list these rows by rising register for the text to read from low to high; a
        // single match gives the same number twice.
        last = row.registerWritten;
    }
    return text::translated("CommandLine", "%1 to %2").arg(first).arg(last);
}

QString readAllRange()
{
    // Both ends are inclusive, hence the minus one: a first register of 2 and a count of 20 give
    // "2 to 21". The numbers come from the constants of the read itself, so the help follows when
    // they change.
    return text::translated("CommandLine", "%1 to %2")
        .arg(params::kReadAllFirstRegister)
        .arg(params::kReadAllFirstRegister + params::kReadAllCount - 1);
}

// The command list shared by the option rows that both calibrate commands take: --write, the
// probe, the reference instrument, the ambient conditions and the tolerance. --record has a list
// of its own because commission takes it too, and --points, --low and --high belong to one kind
// each.
const std::vector<Command>& calibrations()
{
    // Local to the function, so it is built at the first call, whenever makeOptionTable() runs,
    // and does not depend on the order in which globals are initialised.
    static const std::vector<Command> commands{Command::CalibrateMoisture, Command::CalibratePt100};
    return commands;
}

// Builds the rows that findOption() searches and the help texts print. The order of the rows is
// the order of the options in the help and in each synopsis. The texts are translated here, when
// the table is built, so the language has to be chosen before the first call of optionTable();
// main() does so before it parses the arguments.
std::vector<OptionSpec> makeOptionTable()
{
    using G = OptionGroup;
    using C = Command;
    // A row holds, in order: id, long name, short name or null, the value's name or null for a
    // switch, group, the commands that take it, whether it is required, and the help. Rows of the
    // Line and Output groups leave the command list empty, so takes() is false for them and their
    // group selects them instead. A help text may contain line breaks, which helpEntry() indents,
    // but must not end with one, since helpEntry() adds the last.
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

// One command's help texts, found by commandSpec(). The program's help uses arguments and summary;
// commandHelp() puts description, the option lines and after together. The options are not
// repeated here: they come from the option table, so that a command's options are stated in one
// place.
struct CommandSpec
{
    // The key commandSpec() searches for. Each command needs a row of its own, because a missing
    // one is answered with the first row of the table.
    Command command;
    // Never null: synopsis() reads its first character to see whether there are arguments. A
    // command without them has "".
    const char* arguments; // after its options in the usage: "REG..."
    // Has no line break at its end, as helpEntry() adds one.
    QString summary;       // its line in the program's help
    // Has to end with a line break. commandHelp() adds one more before the options, or before the
    // closing text when there are no options, and the two together make the blank line between the
    // parts.
    QString description;   // its help before its options
    // Ends with a line break as well: it closes the help, and helpFor() relies on it for the blank
    // line between the two calibrate helps.
    QString after;         // its help after its options
};

// Builds each command's texts, with the register ranges and limits taken from the core's constants
// instead of typed into the text. As with the options, the translation happens here, so the
// language has to be set before the first call of commandTable().
std::vector<CommandSpec> makeCommandTable()
{
    // Each further .arg() fills the lowest placeholder number still left, so the calls have to
    // follow the numbers. The write text fills %1 to %3 in one call, then %4 with the bound and %5
    // with the lowest value; a repeated %4 is filled everywhere at once. The moisture text gets
    // its "%1 to %2" range already filled in, from the first coefficient's row to the fourth after
    // it, which makes the five coefficients. The row order does not decide the order in the help,
    // which is that of allCommands().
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

// Keeps one table for the whole run. References into it, as commandSpec() returns them, stay valid
// until the program ends.
const std::vector<CommandSpec>& commandTable()
{
    // Filled at the first call and not again, so a language chosen later does not change these
    // texts.
    static const std::vector<CommandSpec> table = makeCommandTable();
    return table;
}

// A plain search from the first row on; with so few rows, and help printed once in a run, nothing
// faster is needed.
const CommandSpec& commandSpec(Command command)
{
    for (const CommandSpec& row : commandTable()) {
        if (row.command == command)
            return row;
    }
    // Keeps the reference valid for a command without a row, which would then show the texts of
    // poll, the first row. A new Command therefore needs its row in makeCommandTable() as well as
    // its entries in allCommands() and commandName().
    return commandTable().front();
}

// "--port N", "-h, --help"
QString optionForm(const OptionSpec& option)
{
    // The short name goes first, as in "-h, --help"; without one the form starts with the long
    // name.
    QString form = option.shortName ? fromUtf8(option.shortName) + QStringLiteral(", ") : QString();
    form += fromUtf8(option.name);
    // A switch such as --verbose has no value name and ends here. synopsis() builds a form of its
    // own, with the long name alone, because "-o, --output FILE" inside brackets would read as two
    // options.
    if (option.valueName)
        form += QLatin1Char(' ') + fromUtf8(option.valueName);
    return form;
}

// A help entry: the form, then the text from the column on, its further lines indented to it.
QString helpEntry(const QString& form, const QString& text, int column)
{
    QString entry = QStringLiteral("  ") + form;
    // The 2 is the smallest gap between form and text. In the options' column of 20, "--precision
    // UNIT" has 16 characters, 18 with the indent and 20 with the gap, and just fits.
    // "--probe-serial TEXT" has 19 and needs 23, so it stands on a line of its own and its text
    // starts on the next one, at the same column.
    if (entry.size() + 2 > column)
        entry += QLatin1Char('\n') + QString(column, QLatin1Char(' '));
    else
        entry = entry.leftJustified(column);
    QString indented = text;
    // Only the line breaks inside the text get the indent. The entry's own break is added
    // afterwards, so that the next entry starts at the left edge and not at the column.
    indented.replace(QLatin1Char('\n'), QLatin1Char('\n') + QString(column, QLatin1Char(' ')));
    return entry + indented + QLatin1Char('\n');
}

// Prints one group's options in the table's order. Without a command the whole group is listed;
// with one, just the options that command takes. An empty result is normal, for example for read,
// which has no options of its own, and commandHelp() then leaves the section out.
QString optionLines(OptionGroup group, std::optional<Command> command)
{
    QString lines;
    for (const OptionSpec& option : optionTable()) {
        // The missing command has to be tested first: it guards the dereference, and it lets the
        // Line and Output rows through, for which takes() would be false because their command
        // lists are empty.
        if (option.group == group && (!command || takes(option, *command)))
            lines += helpEntry(optionForm(option), option.help, kOptionColumn);
    }
    return lines;
}

// "calibrate pt100 --low R:V --high R:V [--write] [--record FILE]"; with `brief` only what the
// command needs.
QString synopsis(Command command, bool brief)
{
    // A calibrate command contributes two words here, "calibrate pt100", just as the operator
    // types them.
    QString line = commandName(command);
    const char* arguments = commandSpec(command).arguments;
    // Looks at the first character, so "" adds neither an argument nor a stray blank.
    if (*arguments)
        line += QLatin1Char(' ') + fromUtf8(arguments);
    for (const OptionSpec& option : optionTable()) {
        // takes() also leaves out the Line and Output options, whose command lists are empty; the
        // usage line covers those with "[OPTIONS]". With brief, optional ones go too, which
        // shortens poll with its four options to plain "poll".
        if (!takes(option, command) || (brief && !option.required))
            continue;
        const QString form = fromUtf8(option.name) +
                             (option.valueName ? QLatin1Char(' ') + fromUtf8(option.valueName) : QString());
        // Brackets mark what may be left out. For calibrate pt100 this gives "--low R:V --high R:V
        // [--write] ...", in the order of the option table, which is why the required rows stand
        // before the optional ones there.
        line += QLatin1Char(' ') + (option.required ? form : QLatin1Char('[') + form + QLatin1Char(']'));
    }
    return line;
}

// Puts the overall help together: usage, the Line and Output options with their explanations, one
// entry for each command, and the exit statuses. The commands' own options appear here at most as
// names in a synopsis; their explanations are in commandHelp().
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
    // No command is passed, since these options belong to none: with a command given, the list
    // would come out empty.
    help += text::translated("CommandLine", "Line:\n") + optionLines(OptionGroup::Line, std::nullopt);
    help += text::translated("CommandLine", "Output:\n") + optionLines(OptionGroup::Output, std::nullopt);
    help += text::translated("CommandLine", "\nCommands:\n");
    // The order comes from allCommands() and not from the command table, so moving a row in the
    // table changes nothing here.
    for (const Command command : allCommands()) {
        QString form = synopsis(command, false);
        // The 4 is helpEntry()'s indent of two plus its gap of two, so a form is shortened exactly
        // when it would not fit beside its summary. The full form of scan has 39 characters, 43
        // with the 4, and becomes "scan"; the short form of calibrate pt100 has 36, makes 40 and
        // stays on one line. If helpEntry()'s indent or gap changes, this number has to change
        // too.
        if (form.size() + 4 > kCommandColumn)
            form = synopsis(command, true);
        help += helpEntry(form, commandSpec(command).summary, kCommandColumn);
    }
    // main() returns ExitStatus as a number, and scripts depend on it. A status that is added or
    // renumbered has to be changed in this text as well, and in those command texts that name an
    // exit status.
    help += text::translated(
        "CommandLine",
        "\n"
        "Exit status: 0 success; 1 no valid answer; 2 usage error; 3 the sensor refused, or a\n"
        "read-back differs; 4 the port could not be opened; 5 the record could not be written;\n"
        "6 standard output could not be written; 7 a write was clamped at the register's largest\n"
        "value.\n");
    return help;
}

// Joins usage, description, the command's own options and the closing text. The Line and Output
// options are not listed again; the usage line stands for them with "[OPTIONS]".
QString commandHelp(Command command)
{
    const CommandSpec& row = commandSpec(command);
    // Always the full synopsis, however long: it stands on a line of its own here, so there is no
    // column to keep.
    QString help = text::translated("CommandLine", "Usage: tr58h61-cli [OPTIONS] ") +
                   synopsis(command, false) + QStringLiteral("\n\n") + row.description;
    const QString options = optionLines(OptionGroup::Command, command);
    // Without this test a command that has no options of its own would get one blank line too many
    // between its description and its closing text.
    if (!options.isEmpty())
        help += QLatin1Char('\n') + options;
    return help + QLatin1Char('\n') + row.after;
}

} // namespace

// "24, 27, 28 and 29"
QString rawRegisterList()
{
    // Walks the same list that isVoltageRegister() checks against, so the registers named in the
    // help are the ones that check accepts.
    QStringList items;
    for (const int reg : params::kRawRegisters)
        items << number(reg);
    // Taken off the list because it is joined with "and" instead of a comma: 24, 27, 28, 29
    // becomes "24, 27, 28" and "29". The list must not be empty, as takeLast() needs an element;
    // with a single register the part before "and" would be empty.
    const QString last = items.takeLast();
    return text::translated("CommandLine", "%1 and %2").arg(items.join(QStringLiteral(", ")), last);
}

// The parameter registers as text, both ends inclusive, for the helps of read and write. It is
// wording only: whether a number is accepted is decided by isParameterRegister(), which asks the
// core.
QString rowRange()
{
    return text::translated("CommandLine", "%1 to %2")
        .arg(params::kFirstRowRegister)
        .arg(params::kLastRowRegister);
}

// Whether the option is one of the command's own. For the Line and Output rows the list is empty
// and the answer is false for each command, so false alone does not mean that the option cannot be
// given with it; look at the option's group as well.
bool takes(const OptionSpec& option, Command command)
{
    return std::find(option.commands.begin(), option.commands.end(), command) != option.commands.end();
}

// The command a name stands for, as typed on the command line and as its help is asked for;
// "calibrate" takes its kind from the next word.
std::optional<Command> commandFromName(const QString& name, const QString& kind)
{
    // Anything but "pt100" gives the moisture calibration, also an empty or misspelt kind. A
    // caller that has to refuse a wrong kind must check the word itself, because the result does
    // not show it.
    if (name == QLatin1String("calibrate"))
        return kind == QLatin1String("pt100") ? Command::CalibratePt100 : Command::CalibrateMoisture;
    for (const Command command : allCommands()) {
        // The two calibrate commands are left out because their names are two words; they are
        // reached through "calibrate" and its kind above. A single argument "calibrate moisture",
        // quoted as one word, is therefore not a command.
        if (command != Command::CalibrateMoisture && command != Command::CalibratePt100 &&
            commandName(command) == name)
            return command;
    }
    // Also the answer for an empty name, which helpFor() turns into the program's help.
    return std::nullopt;
}

// "calibrate --help" shows both kinds.
QString helpFor(const QString& name, const QString& kind)
{
    const auto command = commandFromName(name, kind);
    if (!command)
        return programHelpText();
    // The kind has to be looked at again here: commandFromName() has already turned the empty kind
    // into the moisture calibration, and its result alone would show just that half. The line
    // break between the two makes a blank line, since each help ends with a break of its own.
    if (name == QLatin1String("calibrate") && kind.isEmpty())
        return commandHelp(Command::CalibrateMoisture) + QLatin1Char('\n') +
               commandHelp(Command::CalibratePt100);
    return commandHelp(*command);
}

// Finds an option by its exact spelling, dashes included: no abbreviations, and "--port=3" as one
// word finds nothing. The pointer leads into the table, which lives as long as the program, so the
// caller may keep it and must not delete it; null means there is no such option.
const OptionSpec* findOption(const QString& name)
{
    for (const OptionSpec& option : optionTable()) {
        // The short name is tested for null first. Otherwise a missing one would be compared as an
        // empty text, and an empty argument would match the first option without a short name.
        if (name == QLatin1String(option.name) ||
            (option.shortName && name == QLatin1String(option.shortName)))
            return &option;
    }
    return nullptr;
}

// The one option table, shared by findOption() and the help texts. It is built at the first call,
// in the language chosen by then, and stays unchanged afterwards, so pointers and references to
// its rows remain valid.
const std::vector<OptionSpec>& optionTable()
{
    static const std::vector<OptionSpec> table = makeOptionTable();
    return table;
}

// Decides the order of the commands in the program's help and which names commandFromName() can
// find. A command missing here would be neither listed nor recognised, even with a row in the
// command table; the two calibrations are the exception for recognition, as they are found through
// "calibrate".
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

// Makes the text available outside this file, where programHelpText() cannot be called; helpFor()
// uses that one directly.
QString programHelp()
{
    return programHelpText();
}

QString versionText()
{
    // The version is joined to the text at compile time, so TR58H61_VERSION has to be defined as a
    // quoted string and not as a bare number. The line break belongs to the text, because main()
    // prints it as it is.
    return QStringLiteral("tr58h61-cli " TR58H61_VERSION "\n");
}

// The name as it is typed: commandFromName() compares against it and synopsis() prints it, so it
// is not translated. Changing one changes what the command line accepts.
QString commandName(Command command)
{
    // There is no default branch, so that a compiler that checks switches over enumerations can
    // report a Command without a name.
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
        // The two calibrate names contain a blank. They serve for printing; an argument is not
        // compared with them.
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
    // Leaves the decision to the core's register map, so the limits are not repeated here.
    return params::isRowRegister(reg);
}

bool isVoltageRegister(int reg)
{
    // Membership in a list and not a range: the registers are 24, 27, 28 and 29, so 25 and 26 are
    // refused. A register added to the list also has to be known to voltageRead() in
    // measure_commands.cpp, because voltage() ends with the usage status for one that is not.
    return std::find(params::kRawRegisters.begin(), params::kRawRegisters.end(), reg) !=
           params::kRawRegisters.end();
}

} // namespace cli
