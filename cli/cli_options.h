// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of tr58h61-cli: what the operator asked for, checked for form before anything
// is sent, and the help texts of the program and each command.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace cli {

// What the exit status tells a script.
enum class ExitStatus : int
{
    Ok = 0,
    NoAnswer = 1,   // no valid answer (time-out, bad CRC, a frame that fits no request, line lost)
    Usage = 2,      // an unknown option, a value that is no number, a register outside the map...
    Refused = 3,    // the sensor answered with an exception, or a read-back differs
    PortFailed = 4, // the port could not be opened
};

enum class OutputFormat
{
    Text,
    Csv,
    Json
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
};

inline constexpr int kMoisturePoints = 6;

struct Options
{
    LineChoice line;
    int baud = 9600;
    QString stationText = QStringLiteral("1"); // as typed: the window's number rules apply
    std::uint8_t station = 1;
    int timeoutMs = 0; // 0: long enough for the answer at the baud rate, plus a margin
    int retries = 2;
    bool retriesGiven = false;
    OutputFormat format = OutputFormat::Text;
    bool verbose = false;

    Command command = Command::Poll;
    // poll
    int intervalMs = 1000;
    int count = 1; // 0: until interrupted
    // read, voltage: register numbers; write: the one register
    std::vector<int> registers;
    // write
    QString valueText;
    // set-address
    QString newAddressText;
    // scan
    int from = 1;
    int to = 247;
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
    QString text;        // the help text, or the message naming the bad argument
    QString helpCommand; // for an error: the command whose --help to point at, if one was named
};

// Parses the arguments after the program name.
ParseOutcome parseArguments(const QStringList& arguments);

QString programHelp();
QString versionText();

// The command's name as typed ("read-all", "calibrate moisture").
QString commandName(Command command);

// The registers each command accepts.
bool isParameterRegister(int reg); // 2..23
bool isVoltageRegister(int reg);   // 24, 27, 28, 29

} // namespace cli
