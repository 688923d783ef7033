// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_options.h"

#include "numbers/number_rules.h"
#include "port/ms_comm.h"

#include <optional>

#ifndef TR58H61_VERSION
#define TR58H61_VERSION "unknown"
#endif

namespace cli {

namespace {

constexpr int kHighestStation = 255;
constexpr int kLowestScanAddress = 1;
constexpr int kHighestScanAddress = 247;
constexpr int kLongestWaitMs = 24 * 3600 * 1000;
constexpr int kMostRetries = 100;
constexpr int kFirstParameterRegister = 2;
constexpr int kLastParameterRegister = 23;

const char* const kProgramHelp = R"(Usage: tr58h61-cli [OPTIONS] COMMAND [ARGS]

Commissioning, logging and calibration of TR58H61 soil-moisture and PT100 sensors
over Modbus RTU, from a terminal or a script. Every answer is checked (CRC, station,
function, byte count, exception answers); values are the texts the window shows.

Line:
  --port N          serial port COM<N>: $TR58H61_COM<N> if set, else the first of
                    /dev/ttyUSB<N-1>, /dev/ttyACM<N-1>, /dev/ttyS<N-1> (default 1)
  --device PATH     a serial device
  --tcp HOST:PORT   the same RTU frames over TCP, as RS-485 device servers carry them
  --baud RATE       baud rate, 8 data bits, no parity, 1 stop bit (default 9600)
  --station ADDR    address of the sensor, 1 to 255 (default 1)
  --timeout MS      time-out of one attempt (default 200 ms plus the answer's wire time)
  --retries N       further attempts after a time-out or a bad CRC (default 2)
Output:
  --format FORMAT   text (default), csv (with a header line) or json (one object a line)
  -v, --verbose     every frame sent and received, in hex, on standard error
  -h, --help        this help; COMMAND --help shows a command's
  --version         the program's version

Commands:
  poll [--interval MS] [--count N]       moisture and temperature, once or timed
  read REG...                            parameter registers 2 to 23
  write REG VALUE                        write a parameter register, read it back, compare
  read-all                               registers 2 to 21 in one request
  voltage REG...                         raw voltage registers 24, 27, 28 and 29
  address                                the address of the one sensor on the line
  set-address NEW                        change the address of --station to NEW
  scan [--from A] [--to B]               poll each address, list those that answer
  calibrate moisture --points M:V,...    the five moisture-curve coefficients
  calibrate pt100 --low R:V --high R:V   the PT100 slope LA and offset OF

Exit status: 0 success; 1 no valid answer; 2 usage error; 3 the sensor refused, or a
read-back differs; 4 the port could not be opened.
)";

const char* const kPollHelp = R"(Usage: tr58h61-cli [OPTIONS] poll [--interval MS] [--count N]

Reads the measurement registers 0 and 1 and prints moisture (%) and temperature (℃)
as the window shows them. With --interval or --count it polls at the interval, N times,
or until Ctrl+C when N is 0; a poll that goes unanswered is reported on standard error
and the polling goes on.

  --interval MS   from the start of one poll to the start of the next (default 1000);
                  0 polls as fast as the line allows
  --count N       the number of polls (default 1; 0, until Ctrl+C, when only --interval
                  is given)

csv columns: time,station,moisture,temperature (ISO 8601 UTC, milliseconds).
A timed poll with a count shows its progress on standard error when that is a terminal.
Exit status 1 when a poll went unanswered, 3 when the sensor refused one.
)";

const char* const kReadHelp = R"(Usage: tr58h61-cli [OPTIONS] read REG...

Reads each parameter register (2 to 23) with a request of its own and prints it in the
window's units: registers 2 to 6 as "1.000", 16 to 21 as "93.4", the others as whole
numbers. Stops at the first register that is not answered.

csv columns: register,value
)";

const char* const kWriteHelp = R"(Usage: tr58h61-cli [OPTIONS] write REG VALUE

Writes VALUE, in the window's units, to parameter register REG (2 to 23), scaled and
rounded as the window writes it (registers 2 to 6 times 1000, 16 to 21 times 10), then
reads the register back and compares. VALUE must lie from -65535 to 65535 before
scaling; a negative value travels as the value plus 65536.

csv columns: register,value,written,read
Exit status 3 when the sensor refuses the write or the register reads back otherwise.
)";

const char* const kReadAllHelp = R"(Usage: tr58h61-cli [OPTIONS] read-all

Reads registers 2 to 21 in one request. Registers 2 to 11 are shown as the window's
read-all shows them (a value above 30000 counts as negative, except in register 3),
registers 12 to 21 as a single read shows them.

csv columns: register,value
)";

const char* const kVoltageHelp = R"(Usage: tr58h61-cli [OPTIONS] voltage REG...

Reads raw registers as whole numbers: 24 (PT100), 27 (voltage maximum), 28 (voltage
minimum), 29 (present voltage).

csv columns: register,value
)";

const char* const kAddressHelp = R"(Usage: tr58h61-cli [OPTIONS] address

Asks address 250, which a sensor answers from its own address, for the address of the
one sensor on the line. With more than one sensor on the line the answers collide.

csv columns: address
)";

const char* const kSetAddressHelp = R"(Usage: tr58h61-cli [OPTIONS] set-address NEW

Changes the address of the sensor at --station to NEW (1 to 35, as the window allows),
then polls NEW to confirm. The sensor may answer the change from either address, in its
own six-byte layout (byte 3 the new address) or as an echo of the request. Station 0 is
never written.

csv columns: station,address
Exit status 1 when no sensor answers a poll at NEW afterwards; 3 when the sensor refuses
the change or reports another address.
)";

const char* const kScanHelp = R"(Usage: tr58h61-cli [OPTIONS] scan [--from A] [--to B]

Polls each address from A to B (default 1 to 247) and lists those that answer, with
their moisture and temperature. Each address gets one attempt unless --retries is given.
Shows its progress on standard error when that is a terminal.

csv columns: station,moisture,temperature
Exit status 1 when no address answers.
)";

const char* const kCalibrateHelp =
    R"(Usage: tr58h61-cli [OPTIONS] calibrate moisture --points M:V,M:V,M:V,M:V,M:V,M:V
                                    [--write] [--record FILE]
       tr58h61-cli [OPTIONS] calibrate pt100 --low R:V --high R:V [--write] [--record FILE]

moisture: six points of the moisture curve, from dry to wet, each the moisture in percent
and the sensor's raw voltage there (voltage register 29). Prints the five segment
coefficients (registers 2 to 6) as the window computes them.

pt100: the PT100's resistance in ohms and the sensor's raw value there (voltage register
24), at a low and at a high temperature. Prints the slope LA (register 22) and the offset
OF (register 23).

  --write          write the results to the sensor at --station, read each back, compare
  --record FILE    append one JSON line for the run to FILE (created if missing): time,
                   station, points, results, what was written and read back, outcome

Without --write nothing is sent and no port is opened.
csv columns: register,value (with --write: register,value,written,read)
)";

QString fromUtf8(const char* text)
{
    return QString::fromUtf8(text);
}

QString quoted(const QString& text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// A whole decimal number within the bounds, as a script types it.
std::optional<long long> wholeNumber(const QString& text, long long lowest, long long highest)
{
    if (text.isEmpty() || text.size() > 12)
        return std::nullopt;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !(i == 0 && c == QLatin1Char('+')))
            return std::nullopt;
    }
    bool ok = false;
    const long long value = text.toLongLong(&ok, 10);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// An argument that begins with a dash but is a negative number, not an option.
bool looksNegativeNumber(const QString& arg)
{
    return arg.size() > 1 && arg[0] == QLatin1Char('-') &&
           (arg[1].isDigit() || (arg[1] == QLatin1Char('.') && arg.size() > 2 && arg[2].isDigit()));
}

// The commands whose help a bare name asks for.
std::optional<Command> commandFromName(const QString& name, const QString& kind)
{
    if (name == QLatin1String("poll"))
        return Command::Poll;
    if (name == QLatin1String("read"))
        return Command::Read;
    if (name == QLatin1String("write"))
        return Command::Write;
    if (name == QLatin1String("read-all"))
        return Command::ReadAll;
    if (name == QLatin1String("voltage"))
        return Command::Voltage;
    if (name == QLatin1String("address"))
        return Command::Address;
    if (name == QLatin1String("set-address"))
        return Command::SetAddress;
    if (name == QLatin1String("scan"))
        return Command::Scan;
    if (name == QLatin1String("calibrate")) {
        if (kind == QLatin1String("pt100"))
            return Command::CalibratePt100;
        return Command::CalibrateMoisture;
    }
    return std::nullopt;
}

QString commandHelp(Command command)
{
    switch (command) {
    case Command::Poll:
        return fromUtf8(kPollHelp);
    case Command::Read:
        return fromUtf8(kReadHelp);
    case Command::Write:
        return fromUtf8(kWriteHelp);
    case Command::ReadAll:
        return fromUtf8(kReadAllHelp);
    case Command::Voltage:
        return fromUtf8(kVoltageHelp);
    case Command::Address:
        return fromUtf8(kAddressHelp);
    case Command::SetAddress:
        return fromUtf8(kSetAddressHelp);
    case Command::Scan:
        return fromUtf8(kScanHelp);
    case Command::CalibrateMoisture:
    case Command::CalibratePt100:
        return fromUtf8(kCalibrateHelp);
    }
    return fromUtf8(kProgramHelp);
}

// Walks the arguments once; the first fault ends the walk with its message.
class Parser
{
public:
    explicit Parser(const QStringList& arguments) : m_args(arguments) {}

    ParseOutcome run();

private:
    bool fail(const QString& message)
    {
        if (m_error.isEmpty())
            m_error = message;
        return false;
    }
    // The value of the option at m_index: "--opt=value" or the next argument.
    std::optional<QString> valueOf(const QString& option, const QString& inlineValue, bool hasInline);
    bool globalOption(const QString& name, const QString& inlineValue, bool hasInline);
    bool commandOption(const QString& name, const QString& inlineValue, bool hasInline);
    bool positional(const QString& arg);
    bool finish();

    bool setLine(LineKind kind);
    bool parseStation(const QString& text);
    bool parseTcp(const QString& text);
    std::optional<int> whole(const QString& option, const QString& text, long long lowest, long long highest,
                             const QString& range);
    bool parseRegister(const QString& text, bool voltage);
    bool splitPoint(const QString& option, const QString& text, QString& first, QString& second);
    bool parsePoints(const QString& text);

    const QStringList& m_args;
    int m_index = 0;
    Options m_options;
    bool m_help = false;
    bool m_version = false;
    bool m_lineGiven = false;
    bool m_intervalGiven = false;
    bool m_countGiven = false;
    QString m_commandName; // as typed: "calibrate" waits for its kind
    bool m_haveCommand = false;
    bool m_optionsEnded = false;
    QStringList m_positionals;
    QString m_error;
};

std::optional<QString> Parser::valueOf(const QString& option, const QString& inlineValue, bool hasInline)
{
    if (hasInline)
        return inlineValue;
    if (m_index + 1 >= m_args.size()) {
        fail(option + QStringLiteral(" needs a value"));
        return std::nullopt;
    }
    return m_args[++m_index];
}

std::optional<int> Parser::whole(const QString& option, const QString& text, long long lowest,
                                 long long highest, const QString& range)
{
    const auto value = wholeNumber(text, lowest, highest);
    if (!value) {
        fail(option + QLatin1Char(' ') + quoted(text) + QStringLiteral(" is not ") + range);
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

bool Parser::setLine(LineKind kind)
{
    if (m_lineGiven && m_options.line.kind != kind)
        return fail(QStringLiteral("give one of --port, --device and --tcp"));
    m_lineGiven = true;
    m_options.line.kind = kind;
    return true;
}

bool Parser::parseStation(const QString& text)
{
    // The window's rule for its station field: the integer part of a number, one byte.
    const auto number = num::parseNumber(text);
    if (!number)
        return fail(QStringLiteral("--station ") + quoted(text) + QStringLiteral(" is not a number"));
    const auto station = num::toByte(num::integerPart(*number));
    if (!station || *station == 0) {
        if (station && *station == 0)
            return fail(QStringLiteral("--station 0 is the broadcast address: no sensor answers it, and "
                                       "nothing is written to it"));
        return fail(QStringLiteral("--station ") + quoted(text) +
                    QStringLiteral(" is not an address from 1 to ") + QString::number(kHighestStation));
    }
    m_options.stationText = text;
    m_options.station = *station;
    return true;
}

bool Parser::parseTcp(const QString& text)
{
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return fail(QStringLiteral("--tcp ") + quoted(text) + QStringLiteral(" is not HOST:PORT"));
    QString host = text.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    const auto port = wholeNumber(text.mid(colon + 1), 1, 65535);
    if (host.isEmpty() || !port)
        return fail(QStringLiteral("--tcp ") + quoted(text) +
                    QStringLiteral(" is not HOST:PORT with a port from 1 to 65535"));
    m_options.line.host = host;
    m_options.line.tcpPort = static_cast<std::uint16_t>(*port);
    return true;
}

bool Parser::globalOption(const QString& name, const QString& inlineValue, bool hasInline)
{
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        m_help = true;
        return true;
    }
    if (name == QLatin1String("--version")) {
        m_version = true;
        return true;
    }
    if (name == QLatin1String("--verbose") || name == QLatin1String("-v")) {
        m_options.verbose = true;
        return true;
    }
    const bool known = name == QLatin1String("--port") || name == QLatin1String("--device") ||
                       name == QLatin1String("--tcp") || name == QLatin1String("--baud") ||
                       name == QLatin1String("--station") || name == QLatin1String("--timeout") ||
                       name == QLatin1String("--retries") || name == QLatin1String("--format");
    if (!known)
        return false;
    const auto value = valueOf(name, inlineValue, hasInline);
    if (!value)
        return true; // the fault is noted
    if (name == QLatin1String("--port")) {
        if (setLine(LineKind::Port)) {
            if (const auto port = whole(name, *value, 1, 255, QStringLiteral("a port number from 1 to 255")))
                m_options.line.port = *port;
        }
    } else if (name == QLatin1String("--device")) {
        if (value->isEmpty())
            fail(QStringLiteral("--device needs a path"));
        else if (setLine(LineKind::Device))
            m_options.line.device = *value;
    } else if (name == QLatin1String("--tcp")) {
        if (setLine(LineKind::Tcp))
            parseTcp(*value);
    } else if (name == QLatin1String("--baud")) {
        const auto rate = wholeNumber(*value, 1, 4000000);
        if (!rate || !MSComm::supportsRate(static_cast<int>(*rate)))
            fail(QStringLiteral("--baud ") + quoted(*value) +
                 QStringLiteral(" is not a baud rate the port offers (4800, 9600, 14400, 19200, ...)"));
        else
            m_options.baud = static_cast<int>(*rate);
    } else if (name == QLatin1String("--station")) {
        parseStation(*value);
    } else if (name == QLatin1String("--timeout")) {
        if (const auto ms =
                whole(name, *value, 1, kLongestWaitMs, QStringLiteral("a time-out in milliseconds")))
            m_options.timeoutMs = *ms;
    } else if (name == QLatin1String("--retries")) {
        if (const auto n = whole(name, *value, 0, kMostRetries, QStringLiteral("a number from 0 to 100"))) {
            m_options.retries = *n;
            m_options.retriesGiven = true;
        }
    } else if (name == QLatin1String("--format")) {
        if (*value == QLatin1String("text"))
            m_options.format = OutputFormat::Text;
        else if (*value == QLatin1String("csv"))
            m_options.format = OutputFormat::Csv;
        else if (*value == QLatin1String("json"))
            m_options.format = OutputFormat::Json;
        else
            fail(QStringLiteral("--format ") + quoted(*value) + QStringLiteral(" is not text, csv or json"));
    }
    return true;
}

bool Parser::commandOption(const QString& name, const QString& inlineValue, bool hasInline)
{
    if (!m_haveCommand)
        return false;
    const Command command = m_options.command;
    const bool calibrate = command == Command::CalibrateMoisture || command == Command::CalibratePt100;
    if (calibrate && name == QLatin1String("--write")) {
        m_options.write = true;
        return true;
    }
    const bool known =
        (command == Command::Poll &&
         (name == QLatin1String("--interval") || name == QLatin1String("--count"))) ||
        (command == Command::Scan && (name == QLatin1String("--from") || name == QLatin1String("--to"))) ||
        (calibrate && name == QLatin1String("--record")) ||
        (command == Command::CalibrateMoisture && name == QLatin1String("--points")) ||
        (command == Command::CalibratePt100 &&
         (name == QLatin1String("--low") || name == QLatin1String("--high")));
    if (!known)
        return false;
    const auto value = valueOf(name, inlineValue, hasInline);
    if (!value)
        return true;
    if (name == QLatin1String("--interval")) {
        if (const auto ms =
                whole(name, *value, 0, kLongestWaitMs, QStringLiteral("an interval in milliseconds"))) {
            m_options.intervalMs = *ms;
            m_intervalGiven = true;
        }
    } else if (name == QLatin1String("--count")) {
        if (const auto n = whole(name, *value, 0, 2000000000, QStringLiteral("a whole number of polls"))) {
            m_options.count = *n;
            m_countGiven = true;
        }
    } else if (name == QLatin1String("--from") || name == QLatin1String("--to")) {
        const auto address = whole(name, *value, kLowestScanAddress, kHighestScanAddress,
                                   QStringLiteral("an address from 1 to 247"));
        if (address)
            (name == QLatin1String("--from") ? m_options.from : m_options.to) = *address;
    } else if (name == QLatin1String("--record")) {
        if (value->isEmpty())
            fail(QStringLiteral("--record needs a file"));
        m_options.recordPath = *value;
    } else if (name == QLatin1String("--points")) {
        parsePoints(*value);
    } else if (name == QLatin1String("--low")) {
        m_options.lowText = *value;
        splitPoint(name, *value, m_options.lowResistance, m_options.lowRaw);
    } else if (name == QLatin1String("--high")) {
        m_options.highText = *value;
        splitPoint(name, *value, m_options.highResistance, m_options.highRaw);
    }
    return true;
}

bool Parser::splitPoint(const QString& option, const QString& text, QString& first, QString& second)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return fail(option + QLatin1Char(' ') + quoted(text) +
                    QStringLiteral(" is not two numbers joined by ':'"));
    first = parts[0];
    second = parts[1];
    return true;
}

bool Parser::parsePoints(const QString& text)
{
    m_options.pointsText = text;
    const QStringList points = text.split(QLatin1Char(','));
    if (points.size() != kMoisturePoints)
        return fail(QStringLiteral("--points ") + quoted(text) +
                    QStringLiteral(" needs six points M:V, not ") + QString::number(points.size()));
    for (int k = 0; k < kMoisturePoints; ++k) {
        if (!splitPoint(QStringLiteral("--points: point %1").arg(k + 1), points[k],
                        m_options.moistureTexts[static_cast<std::size_t>(k)],
                        m_options.voltageTexts[static_cast<std::size_t>(k)]))
            return false;
    }
    return true;
}

bool Parser::parseRegister(const QString& text, bool voltage)
{
    const QString what = m_commandName + QStringLiteral(": REG ") + quoted(text);
    const auto reg = wholeNumber(text, 0, 65535);
    if (!reg)
        return fail(what + QStringLiteral(" is not a register number"));
    const int number = static_cast<int>(*reg);
    if (voltage && !isVoltageRegister(number))
        return fail(what + QStringLiteral(" is not a voltage register (24, 27, 28, 29)"));
    if (!voltage && !isParameterRegister(number))
        return fail(
            what + QStringLiteral(" is not a parameter register (2 to 23)") +
            (isVoltageRegister(number) ? QStringLiteral("; the voltage command reads it") : QString()));
    m_options.registers.push_back(number);
    return true;
}

bool Parser::positional(const QString& arg)
{
    if (!m_haveCommand) {
        if (!m_commandName.isEmpty()) { // "calibrate" and its kind
            if (arg == QLatin1String("moisture"))
                m_options.command = Command::CalibrateMoisture;
            else if (arg == QLatin1String("pt100"))
                m_options.command = Command::CalibratePt100;
            else
                return fail(QStringLiteral("calibrate ") + quoted(arg) +
                            QStringLiteral(" is not moisture or pt100"));
            m_commandName += QLatin1Char(' ') + arg;
            m_haveCommand = true;
            return true;
        }
        const auto command = commandFromName(arg, QString());
        if (!command)
            return fail(QStringLiteral("unknown command ") + quoted(arg));
        m_commandName = arg;
        if (arg == QLatin1String("calibrate"))
            return true; // its kind comes next
        m_options.command = *command;
        m_haveCommand = true;
        return true;
    }
    m_positionals << arg;
    return true;
}

bool Parser::finish()
{
    if (!m_haveCommand) {
        if (m_commandName == QLatin1String("calibrate"))
            return fail(QStringLiteral("calibrate needs moisture or pt100"));
        return fail(QStringLiteral("no command given"));
    }
    const QString name = m_commandName;
    auto unexpected = [&](int from) {
        if (m_positionals.size() > from)
            return fail(name + QStringLiteral(": unexpected argument ") + quoted(m_positionals[from]));
        return true;
    };
    switch (m_options.command) {
    case Command::Poll:
        if (m_intervalGiven && !m_countGiven)
            m_options.count = 0;
        return unexpected(0);
    case Command::Read:
    case Command::Voltage:
        if (m_positionals.isEmpty())
            return fail(name + QStringLiteral(" needs at least one REG"));
        for (const QString& reg : std::as_const(m_positionals)) {
            if (!parseRegister(reg, m_options.command == Command::Voltage))
                return false;
        }
        return true;
    case Command::Write:
        if (m_positionals.size() < 2)
            return fail(QStringLiteral("write needs REG and VALUE"));
        if (!parseRegister(m_positionals[0], false))
            return false;
        m_options.valueText = m_positionals[1];
        return unexpected(2);
    case Command::SetAddress:
        if (m_positionals.isEmpty())
            return fail(QStringLiteral("set-address needs NEW"));
        m_options.newAddressText = m_positionals[0];
        return unexpected(1);
    case Command::Scan:
        if (m_options.from > m_options.to)
            return fail(
                QStringLiteral("scan: --from %1 lies above --to %2").arg(m_options.from).arg(m_options.to));
        return unexpected(0);
    case Command::CalibrateMoisture:
        if (m_options.pointsText.isEmpty())
            return fail(QStringLiteral("calibrate moisture needs --points"));
        return unexpected(0);
    case Command::CalibratePt100:
        if (m_options.lowText.isEmpty() || m_options.highText.isEmpty())
            return fail(QStringLiteral("calibrate pt100 needs --low and --high"));
        return unexpected(0);
    case Command::ReadAll:
    case Command::Address:
        return unexpected(0);
    }
    return true;
}

ParseOutcome Parser::run()
{
    for (m_index = 0; m_index < m_args.size(); ++m_index) {
        const QString arg = m_args[m_index];
        if (m_optionsEnded || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-") ||
            looksNegativeNumber(arg)) {
            positional(arg);
            continue;
        }
        if (arg == QLatin1String("--")) {
            m_optionsEnded = true;
            continue;
        }
        const int equals = arg.indexOf(QLatin1Char('='));
        const bool hasInline = arg.startsWith(QLatin1String("--")) && equals > 2;
        const QString name = hasInline ? arg.left(equals) : arg;
        const QString inlineValue = hasInline ? arg.mid(equals + 1) : QString();
        if (globalOption(name, inlineValue, hasInline) || commandOption(name, inlineValue, hasInline))
            continue;
        fail(m_haveCommand ? m_commandName + QStringLiteral(": unknown option ") + quoted(name)
                           : QStringLiteral("unknown option ") + quoted(name));
    }

    ParseOutcome outcome;
    const auto named = commandFromName(m_commandName.section(QLatin1Char(' '), 0, 0),
                                       m_commandName.section(QLatin1Char(' '), 1, 1));
    if (named)
        outcome.helpCommand = m_commandName.section(QLatin1Char(' '), 0, 0);
    // Help and version answer whatever else is wrong on the line.
    if (m_help) {
        outcome.kind = ParseOutcome::Kind::Help;
        outcome.text = named ? commandHelp(*named) : fromUtf8(kProgramHelp);
        return outcome;
    }
    if (m_version) {
        outcome.kind = ParseOutcome::Kind::Version;
        outcome.text = versionText();
        return outcome;
    }
    if (m_error.isEmpty())
        finish();
    if (!m_error.isEmpty()) {
        outcome.kind = ParseOutcome::Kind::Error;
        outcome.text = m_error;
        return outcome;
    }
    outcome.kind = ParseOutcome::Kind::Run;
    outcome.options = m_options;
    return outcome;
}

} // namespace

ParseOutcome parseArguments(const QStringList& arguments)
{
    Parser parser(arguments);
    return parser.run();
}

QString programHelp()
{
    return fromUtf8(kProgramHelp);
}

QString versionText()
{
    return QStringLiteral("tr58h61-cli " TR58H61_VERSION "\n");
}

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
    }
    return QString();
}

bool isParameterRegister(int reg)
{
    return reg >= kFirstParameterRegister && reg <= kLastParameterRegister;
}

bool isVoltageRegister(int reg)
{
    return reg == 24 || reg == 27 || reg == 28 || reg == 29;
}

} // namespace cli
