// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of tr58h61-cli: what the operator asked for, checked for form before anything
// is sent, and the help texts of the program and each command.

#include "cli/usage_error.h"
#include "core/bus/recipe.h"
#include "core/bus/station_list.h"
#include "core/logging/row_format.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace cli {

// What the exit status tells a script.
enum class ExitStatus : int
{
    Ok = 0,
    NoAnswer = 1,     // no valid answer (time-out, bad CRC, a frame that fits no request, line lost)
    Usage = 2,        // an unknown option, a value that is no number, a register outside the map...
    Refused = 3,      // the sensor answered with an exception, or a read-back differs
    PortFailed = 4,   // the port could not be opened
    RecordFailed = 5, // the record could not be opened or written
    OutputFailed = 6, // standard output could not be written
    Clamped = 7,      // a write went out clamped at the register's largest value, read back alike
};

enum class OutputFormat
{
    Text,
    Csv,
    Json,
    Influx, // InfluxDB's line protocol, for poll
};

enum class LineKind
{
    Port,   // COM<n>, mapped to a device as the window maps it
    Device, // a device path
    Tcp     // RTU frames over TCP, as RS-485 device servers carry them
};

struct LineChoice
{
    LineKind kind = LineKind::Port;
    int port = 1;
    QString device;
    QString host;
    std::uint16_t tcpPort = 0;
};

enum class Command
{
    Poll,
    Read,
    Write,
    ReadAll,
    Voltage,
    Address,
    SetAddress,
    Scan,
    CalibrateMoisture,
    CalibratePt100,
    Report,
    Find,
    Commission,
    Ports,
};

inline constexpr int kMoisturePoints = 6;

struct Options
{
    LineChoice line;
    int baud = 9600;
    QString stationText = QStringLiteral("1"); // as typed: the window's number rules apply
    std::uint8_t station = 1;
    // --station as a list ("1,2,5-8"): the stations in turn; empty for one station as typed
    std::vector<std::uint8_t> stations;
    int timeoutMs = 0; // 0: long enough for the answer at the baud rate, plus a margin
    int retries = 2;
    bool retriesGiven = false;
    OutputFormat format = OutputFormat::Text;
    logging::InfluxPrecision influxPrecision = logging::InfluxPrecision::Nanoseconds;
    bool verbose = false;

    Command command = Command::Poll;
    // poll
    int intervalMs = 1000;
    int count = 1;     // 0: until interrupted
    int gapMs = -1;    // several stations: the silence before each request; below 0, 3.5 characters
    int dropAfter = 0; // several stations: rounds without an answer before one is no longer asked
    // find, scan: the rates tried in turn; empty for find's four, for scan the --baud alone
    std::vector<int> bauds;
    // commission: the recipe file; the next sensor by itself, or one sensor only
    QString recipePath;
    std::optional<bus::Recipe> recipe; // read by loadRecipe() before the line opens
    bool autoNext = false;
    bool once = false;
    // read, voltage: register numbers; write: the one register
    std::vector<int> registers;
    // write
    QString valueText;
    // set-address
    QString newAddressText;
    // scan
    int from = bus::kLowestStation;
    int to = bus::kHighestStation;
    // calibrate moisture: the points as typed (percent, raw voltage)
    QString pointsText;
    std::array<QString, kMoisturePoints> moistureTexts;
    std::array<QString, kMoisturePoints> voltageTexts;
    // calibrate pt100: resistance and raw value at the low and the high point
    QString lowText;
    QString highText;
    QString lowResistance, lowRaw, highResistance, highRaw;
    bool write = false;
    QString recordPath;
    // report: the record file, which session (1 the first, 0 the last), where the HTML goes
    QString reportRecord;
    int reportSession = 0;
    QString reportOutput;
    QString reportLanguage; // "zh" or "en"; empty: from the locale
    // report --verify: the record's hash chain checked instead of a report written
    bool verify = false;
    // calibrate: what the record and its report name beside the sensor
    QString probeSerial, probeTag, site, job, operatorName;
    QString reference, referenceSerial, referenceCertificate;
    QDate referenceDue;
    std::optional<double> ambientTemperature, ambientHumidity, tolerance;
    // read-all --format recipe: the setup in the recipe form commission reads, with the address
    // only when asked
    bool recipeFormat = false;
    bool withAddress = false;
};

struct ParseOutcome
{
    enum class Kind
    {
        Run,
        Help,
        Version,
        Error
    };
    Kind kind = Kind::Error;
    Options options;
    UsageError error = UsageError::None; // for an error: what is wrong, and the words it names
    QStringList errorArguments;
    QString text;        // the help text, or the message naming the bad argument
    QString helpCommand; // for an error: the command whose --help to point at, if one was named
};

// The options, each in one row: the parser knows an option, reads its value and writes its help
// line from its row, and a test holds the man page to the same rows.
enum class OptionId
{
    Port,
    Device,
    Tcp,
    Baud,
    Station,
    Timeout,
    Retries,
    Format,
    Precision,
    Verbose,
    Help,
    Version,
    Interval,
    Count,
    From,
    To,
    Points,
    Low,
    High,
    Write,
    Record,
    Gap,
    DropAfter,
    Bauds,
    Auto,
    Once,
    Session,
    Output,
    Language,
    Verify,
    ProbeSerial,
    ProbeTag,
    Site,
    Job,
    Operator,
    Reference,
    ReferenceSerial,
    ReferenceCertificate,
    ReferenceDue,
    AmbientTemperature,
    AmbientHumidity,
    Tolerance,
    WithAddress,
};

enum class OptionGroup
{
    Line,
    Output,
    Command
};

struct OptionSpec
{
    OptionId id;
    const char* name;      // "--port"
    const char* shortName; // "-h", or nullptr
    const char* valueName; // "N", or nullptr for an option that takes no value
    OptionGroup group;
    std::vector<Command> commands; // the commands that take it; empty: the program's option
    bool required = false;         // the command needs it
    QString help;                  // its text in the help, lines joined by "\n"
};

const std::vector<OptionSpec>& optionTable();

// The command's name as typed ("read-all", "calibrate moisture").
QString commandName(Command command);
// Every command, in the help's order.
const std::vector<Command>& allCommands();

// Parses the arguments after the program name.
ParseOutcome parseArguments(const QStringList& arguments);

QString programHelp();
QString versionText();

// The registers each command accepts: the rows' registers, and the raw readings.
bool isParameterRegister(int reg);
bool isVoltageRegister(int reg);

} // namespace cli
