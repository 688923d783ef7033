// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why the command line refused its arguments: one kind per mistake, its words in one table, read
// through the translations, so that each message is in the user's language.

#include <QString>
#include <QStringList>

namespace cli {

enum class UsageError
{
    None,
    NeedsValue,           // the option
    TakesNoValue,         // the option
    UnknownOption,        // the option
    CommandUnknownOption, // the command, the option
    UnknownCommand,       // the word
    NoCommand,
    CalibrateNeedsKind,
    CalibrateKindUnknown, // the word
    OneLine,
    DeviceNeedsPath,
    RecordNeedsFile,
    OutputNeedsFile,
    PortNotNumber,        // the option, its value, the highest port
    TimeoutNotNumber,     // the option, its value
    RetriesNotNumber,     // the option, its value, the most retries
    IntervalNotNumber,    // the option, its value
    CountNotNumber,       // the option, its value
    ScanAddressNotNumber, // the option, its value, the lowest and the highest address
    GapNotNumber,         // the option, its value
    RoundsNotNumber,      // the option, its value
    BaudNotOffered,       // the value
    BaudsNotOffered,      // the list, the item
    BaudsTwice,           // the list, the rate
    StationNotInList,     // the list, the item, the lowest and the highest station
    StationRangeDownward, // the list, the range
    StationTwice,         // the list, the station
    StationNotNumber,     // the value
    StationBroadcast,
    StationOutOfRange,    // the value, the highest station, the address read's own
    StationListHere,      // the command
    TcpNotHostPort,       // the value
    TcpBrackets,          // the value
    TcpPort,              // the value
    FormatUnknown,        // the value
    PrecisionUnknown,     // the value
    InfluxIsForPoll,      // the command
    SessionNotNumber,     // the value
    LanguageUnknown,      // the value
    PointNotTwoNumbers,   // the option or point, its value
    PointsNotSix,         // the value, how many it has
    RegisterNotNumber,    // the command, the value
    NotVoltageRegister,   // the command, the value, the voltage registers
    NotParameterRegister, // the command, the value, the parameter registers
    VoltageNotParameter,  // the command, the value, the parameter registers
    UnexpectedArgument,   // the command, the argument
    NeedsRegister,        // the command
    WriteNeedsRegisterAndValue,
    SetAddressNeedsNew,
    ScanFromAboveTo, // --from, --to
    CalibrateMoistureNeedsPoints,
    CalibratePt100NeedsLowAndHigh,
    ReportNeedsRecord,
    ReportNeedsOutput,
    ReportOutputOrVerify,
    ReferenceDueNotDate, // the value
    NotANumber,          // the option, its value
    NotANumberFromZero,  // the option, its value
    RecipeIsForReadAll,
    WithAddressNeedsRecipe,
    RecipeTakesOneStation,
    CommissionNeedsRecipe,
    CommissionAutoOrOnce,
};

// The message for the error, `arguments` put in as its comments above list them.
QString usageErrorText(UsageError error, const QStringList& arguments);

// "--points: point 3", as a message names one point of the list.
QString pointLabel(int point);

} // namespace cli
