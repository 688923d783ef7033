// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/usage_error.h"

#include "core/text/translated.h"

#include <QtGlobal>

namespace cli {

namespace {

// Turns a refusal of the command line into one sentence in the user's language. A constant table
// pairs an error kind with its English template; usageErrorText looks the kind up, has the
// template translated and then fills its numbered places from the caller's list. The order of that
// list is therefore a contract with the templates. pointLabel names one point of a list in a
// similar way, and its text can serve as the first argument of the PointNotTwoNumbers message.
// Nothing is remembered between calls.
struct UsageText
{
    UsageError error;
    // The English wording is also the key of the translation lookup: changing a word here leaves
    // the old translation unmatched until it is renewed.
    const char* text;
};

// A row is found by its kind, not by its position, so the order here is free. Every kind except
// None has a row, and a kind added to the enum needs one too, or its message comes out empty.
// QT_TRANSLATE_NOOP leaves the literal as it is and marks it for the translation tools; the
// context must stay "CommandLine", the one usageErrorText asks for. The places are numbered in the
// argument order noted in the enum: in ScanAddressNotNumber %1 is the option, %2 its value, %3 and
// %4 the lowest and highest address.
constexpr UsageText kTexts[] = {
    {UsageError::NeedsValue, QT_TRANSLATE_NOOP("CommandLine", "%1 needs a value")},
    {UsageError::TakesNoValue, QT_TRANSLATE_NOOP("CommandLine", "%1 takes no value")},
    {UsageError::UnknownOption, QT_TRANSLATE_NOOP("CommandLine", "unknown option %1")},
    {UsageError::CommandUnknownOption, QT_TRANSLATE_NOOP("CommandLine", "%1: unknown option %2")},
    {UsageError::UnknownCommand, QT_TRANSLATE_NOOP("CommandLine", "unknown command %1")},
    {UsageError::NoCommand, QT_TRANSLATE_NOOP("CommandLine", "no command given")},
    {UsageError::CalibrateNeedsKind, QT_TRANSLATE_NOOP("CommandLine", "calibrate needs moisture or pt100")},
    {UsageError::CalibrateKindUnknown,
     QT_TRANSLATE_NOOP("CommandLine", "calibrate %1 is not moisture or pt100")},
    {UsageError::OneLine, QT_TRANSLATE_NOOP("CommandLine", "give one of --port, --device and --tcp")},
    {UsageError::DeviceNeedsPath, QT_TRANSLATE_NOOP("CommandLine", "--device needs a path")},
    {UsageError::RecordNeedsFile, QT_TRANSLATE_NOOP("CommandLine", "--record needs a file")},
    {UsageError::OutputNeedsFile, QT_TRANSLATE_NOOP("CommandLine", "--output needs a file")},
    {UsageError::PortNotNumber, QT_TRANSLATE_NOOP("CommandLine", "%1 %2 is not a port number from 1 to %3")},
    {UsageError::TimeoutNotNumber,
     QT_TRANSLATE_NOOP("CommandLine", "%1 %2 is not a time-out in milliseconds")},
    {UsageError::RetriesNotNumber, QT_TRANSLATE_NOOP("CommandLine", "%1 %2 is not a number from 0 to %3")},
    {UsageError::IntervalNotNumber,
     QT_TRANSLATE_NOOP("CommandLine", "%1 %2 is not an interval in milliseconds")},
    {UsageError::CountNotNumber, QT_TRANSLATE_NOOP("CommandLine", "%1 %2 is not a whole number of polls")},
    {UsageError::ScanAddressNotNumber,
     QT_TRANSLATE_NOOP("CommandLine", "%1 %2 is not an address from %3 to %4")},
    {UsageError::GapNotNumber, QT_TRANSLATE_NOOP("CommandLine", "%1 %2 is not a gap in milliseconds")},
    {UsageError::RoundsNotNumber, QT_TRANSLATE_NOOP("CommandLine", "%1 %2 is not a number of rounds from 1")},
    {UsageError::BaudNotOffered,
     QT_TRANSLATE_NOOP("CommandLine",
                       "--baud %1 is not a baud rate the port offers (4800, 9600, 14400, 19200, ...)")},
    {UsageError::BaudsNotOffered,
     QT_TRANSLATE_NOOP("CommandLine",
                       "--bauds %1: %2 is not a baud rate the port offers (4800, 9600, 14400, 19200, ...)")},
    {UsageError::BaudsTwice, QT_TRANSLATE_NOOP("CommandLine", "--bauds %1 names %2 twice")},
    {UsageError::StationNotInList,
     QT_TRANSLATE_NOOP("CommandLine",
                       "--station %1: %2 is neither a station nor a range A-B of stations, %3 to %4")},
    {UsageError::StationRangeDownward,
     QT_TRANSLATE_NOOP("CommandLine", "--station %1: the range %2 runs downwards")},
    {UsageError::StationTwice, QT_TRANSLATE_NOOP("CommandLine", "--station %1: station %2 is listed twice")},
    {UsageError::StationNotNumber, QT_TRANSLATE_NOOP("CommandLine", "--station %1 is not a number")},
    {UsageError::StationBroadcast,
     QT_TRANSLATE_NOOP(
         "CommandLine",
         "--station 0 is the broadcast address: no sensor answers it, and nothing is written to it")},
    {UsageError::StationOutOfRange,
     QT_TRANSLATE_NOOP(
         "CommandLine",
         "--station %1 is not an address from 1 to %2 (the address read goes to %3 by itself)")},
    {UsageError::StationListHere,
     QT_TRANSLATE_NOOP(
         "CommandLine",
         "%1: --station takes one station here; a list is for poll, read, read-all and voltage")},
    {UsageError::TcpNotHostPort, QT_TRANSLATE_NOOP("CommandLine", "--tcp %1 is not HOST:PORT")},
    {UsageError::TcpBrackets,
     QT_TRANSLATE_NOOP("CommandLine",
                       "--tcp %1 is not HOST:PORT: an IPv6 address goes in brackets, [::1]:502")},
    {UsageError::TcpPort,
     QT_TRANSLATE_NOOP("CommandLine", "--tcp %1 is not HOST:PORT with a port from 1 to 65535")},
    {UsageError::FormatUnknown,
     QT_TRANSLATE_NOOP("CommandLine", "--format %1 is not text, csv, json or influx")},
    {UsageError::PrecisionUnknown, QT_TRANSLATE_NOOP("CommandLine", "--precision %1 is not ns or ms")},
    {UsageError::InfluxIsForPoll, QT_TRANSLATE_NOOP("CommandLine", "%1: --format influx is for poll")},
    {UsageError::SessionNotNumber,
     QT_TRANSLATE_NOOP("CommandLine", "--session %1 is not a session number from 1")},
    {UsageError::LanguageUnknown, QT_TRANSLATE_NOOP("CommandLine", "--language %1 is not zh or en")},
    {UsageError::PointNotTwoNumbers,
     QT_TRANSLATE_NOOP("CommandLine", "%1 %2 is not two numbers joined by ':'")},
    {UsageError::PointsNotSix, QT_TRANSLATE_NOOP("CommandLine", "--points %1 needs six points M:V, not %2")},
    {UsageError::RegisterNotNumber, QT_TRANSLATE_NOOP("CommandLine", "%1: REG %2 is not a register number")},
    {UsageError::NotVoltageRegister,
     QT_TRANSLATE_NOOP("CommandLine", "%1: REG %2 is not a voltage register (%3)")},
    {UsageError::NotParameterRegister,
     QT_TRANSLATE_NOOP("CommandLine", "%1: REG %2 is not a parameter register (%3)")},
    {UsageError::VoltageNotParameter,
     QT_TRANSLATE_NOOP("CommandLine",
                       "%1: REG %2 is not a parameter register (%3); the voltage command reads it")},
    {UsageError::UnexpectedArgument, QT_TRANSLATE_NOOP("CommandLine", "%1: unexpected argument %2")},
    {UsageError::NeedsRegister, QT_TRANSLATE_NOOP("CommandLine", "%1 needs at least one REG")},
    {UsageError::WriteNeedsRegisterAndValue, QT_TRANSLATE_NOOP("CommandLine", "write needs REG and VALUE")},
    {UsageError::SetAddressNeedsNew, QT_TRANSLATE_NOOP("CommandLine", "set-address needs NEW")},
    {UsageError::ScanFromAboveTo, QT_TRANSLATE_NOOP("CommandLine", "scan: --from %1 lies above --to %2")},
    {UsageError::CalibrateMoistureNeedsPoints,
     QT_TRANSLATE_NOOP("CommandLine", "calibrate moisture needs --points")},
    {UsageError::CalibratePt100NeedsLowAndHigh,
     QT_TRANSLATE_NOOP("CommandLine", "calibrate pt100 needs --low and --high")},
    {UsageError::ReportNeedsRecord, QT_TRANSLATE_NOOP("CommandLine", "report needs RECORD")},
    {UsageError::ReportNeedsOutput, QT_TRANSLATE_NOOP("CommandLine", "report needs --output")},
    {UsageError::ReportOutputOrVerify,
     QT_TRANSLATE_NOOP("CommandLine", "report: give --output or --verify, not both")},
    {UsageError::ReferenceDueNotDate,
     QT_TRANSLATE_NOOP("CommandLine", "--reference-due %1 is not a date YYYY-MM-DD")},
    {UsageError::NotANumber, QT_TRANSLATE_NOOP("CommandLine", "%1 %2 is not a number")},
    {UsageError::NotANumberFromZero, QT_TRANSLATE_NOOP("CommandLine", "%1 %2 is not a number from 0")},
    {UsageError::RecipeIsForReadAll,
     QT_TRANSLATE_NOOP("CommandLine", "--format recipe is for read-all only")},
    {UsageError::WithAddressNeedsRecipe,
     QT_TRANSLATE_NOOP("CommandLine", "read-all: --with-address needs --format recipe")},
    {UsageError::RecipeTakesOneStation,
     QT_TRANSLATE_NOOP("CommandLine", "read-all: --format recipe takes one station")},
    {UsageError::CommissionNeedsRecipe, QT_TRANSLATE_NOOP("CommandLine", "commission needs RECIPE")},
    {UsageError::CommissionAutoOrOnce,
     QT_TRANSLATE_NOOP("CommandLine", "commission: give --auto or --once, not both")},
};

} // namespace

// The first matching row wins. The caller gives as many arguments as the template has places: a
// missing one leaves its number standing in the message, and a fifth or later one is ignored. The
// kind None yields an empty string.
QString usageErrorText(UsageError error, const QStringList& a)
{
    for (const UsageText& row : kTexts) {
        if (row.error != error)
            continue;
        // Translated before the arguments go in, since the lookup needs the bare template. A
        // translation may also put %2 ahead of %1, as the places are filled by number.
        const QString t = text::translated("CommandLine", row.text);
        // All at once: a value typed with a '%' in it is never taken for a place of its own.
        switch (a.size()) {
        // Messages such as NoCommand have no places, so the text goes out untouched.
        case 0:
            return t;
        case 1:
            return t.arg(a[0]);
        case 2:
            // With "%2" typed as the list and station 5 repeated, StationTwice gives "--station
            // %2: station 5 is listed twice". Chained calls of arg would have put the 5 into the
            // typed %2 as well.
            return t.arg(a[0], a[1]);
        case 3:
            return t.arg(a[0], a[1], a[2]);
        default:
            // Four arguments or more come here; the fourth is the upper bound in StationNotInList
            // and ScanAddressNotNumber.
            return t.arg(a[0], a[1], a[2], a.value(3));
        }
    }
    // Reached when no row matches, which among the declared kinds means None.
    return QString();
}

// The number goes in as the caller gives it, without a range check, so the caller decides where
// counting starts. In the English wording pointLabel(6) gives "--points: point 6".
QString pointLabel(int point)
{
    return text::translated("CommandLine", "--points: point %1").arg(point);
}

} // namespace cli
