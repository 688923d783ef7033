// SPDX-License-Identifier: GPL-3.0-or-later
// The argument parser of tr58h61-cli: one walk over the arguments, each option read by its row of
// the option table, then the command's own checks.
#include "cli/cli_options.h"

#include "cli/option_table.h"
#include "core/address/address_logic.h"
#include "core/bus/station_list.h"
#include "core/numbers/number_rules.h"
#include "core/port/host_port.h"
#include "core/port/ms_comm.h"
#include "core/text/language.h"

#include <algorithm>
#include <optional>

namespace cli {

namespace {

// Puts the user's text in quotes for a message, so that an empty value still shows, as ''.
QString quoted(const QString& text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// A whole decimal number within the bounds, as a script types it.
std::optional<long long> wholeNumber(const QString& text, long long lowest, long long highest)
{
    // The length counts a plus sign and leading zeros, so 0000000000001, thirteen characters, is
    // refused although its value is 1. The cap also keeps the conversion below well inside long
    // long.
    if (text.isEmpty() || text.size() > 12)
        return std::nullopt;
    for (int i = 0; i < text.size(); ++i) {
        // Checked by hand because toLongLong also accepts a minus sign and surrounding blanks. A
        // plus sign passes in the first place alone, so "+5" is read and "5+" or " 5" is not.
        const QChar c = text[i];
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !(i == 0 && c == QLatin1Char('+')))
            return std::nullopt;
    }
    // A lone "+" gets through the loop above and is caught here, where the conversion reports no
    // number.
    bool ok = false;
    const long long value = text.toLongLong(&ok, 10);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// An argument that begins with a dash but is a negative number, not an option.
bool looksNegativeNumber(const QString& arg)
{
    // "-5" and "-.5" count as numbers; "-", "-." and "-x" do not. Without this test a negative
    // value after a command, such as the one write takes, would be looked up as an option.
    return arg.size() > 1 && arg[0] == QLatin1Char('-') &&
           (arg[1].isDigit() || (arg[1] == QLatin1Char('.') && arg.size() > 2 && arg[2].isDigit()));
}

// Walks the arguments once. Every fault is noted and the walk goes on, so that --help later on
// the line still answers; the first fault's message is the one reported.
class Parser
{
public:
    // Keeps a reference to the list, not a copy, so the list must outlive the parser.
    explicit Parser(const QStringList& arguments) : m_args(arguments) {}

    // Meant for one call per parser: the fields gather what the walk finds and are not reset
    // between runs.
    ParseOutcome run();

private:
    // Returns false in both cases, so a check can note its fault and leave in one statement. The
    // arguments fill the message's places, so their order must fit the error they go with.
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
    // Sets what the option says, through the step of its family.
    void apply(OptionId id, const QString& name, const QString& value);
    // Each step: false when the option is not of its family.
    bool applyProgramOption(OptionId id);
    bool applyLineOption(OptionId id, const QString& name, const QString& value);
    bool applyOutputOption(OptionId id, const QString& value);
    bool applyPollOption(OptionId id, const QString& name, const QString& value);
    bool applyBusOption(OptionId id, const QString& name, const QString& value);
    bool applyCalibrationOption(OptionId id, const QString& name, const QString& value);
    bool applyReportOption(OptionId id, const QString& value);
    // The option's text field of the record, or null.
    QString* calibrationText(OptionId id);
    void parseCondition(OptionId id, const QString& name, const QString& value);
    bool positional(const QString& arg);
    // The command's own checks once every argument is read.
    bool finish();
    bool checkOptionsFitCommand();
    bool takePositionals();
    bool takeRegisters();
    bool takeReport();
    // False, with the message, when more than `count` arguments follow the command.
    bool noMoreThan(int count);

    bool setLine(LineKind kind);
    bool parseStation(const QString& text);
    bool parseTcp(const QString& text);
    bool parseBauds(const QString& text);
    std::optional<int> whole(UsageError error, const QString& option, const QString& text, long long lowest,
                             long long highest, const QStringList& more = {});
    bool parseRegister(const QString& text, bool voltage);
    bool splitPoint(const QString& option, const QString& text, QString& first, QString& second);
    bool parsePoints(const QString& text);

    // Refers to the caller's list; see the constructor.
    const QStringList& m_args;
    // Moved by the loop in run and also by valueOf, when an option takes the next argument as its
    // value.
    int m_index = 0;
    // Filled as the walk goes, so an option given twice mostly ends with its later value. After a
    // fault it may be half filled, which does no harm because run hands it out only when there was
    // none.
    Options m_options;
    bool m_help = false;
    bool m_version = false;
    // Tells a line the user chose from the default kind in m_options, which alone could not show a
    // conflict.
    bool m_lineGiven = false;
    // This and the next flag record that a valid value was typed, which the numbers themselves
    // cannot show when the typed value equals the default.
    bool m_intervalGiven = false;
    bool m_countGiven = false;
    QString m_commandName; // as typed: "calibrate" waits for its kind
    // True once the command is complete. After a bare "calibrate" it is still false, until the
    // kind has been read.
    bool m_haveCommand = false;
    bool m_optionsEnded = false;
    // What follows the command, kept in order and judged in finish, when the options are known
    // too.
    QStringList m_positionals;
    UsageError m_error = UsageError::None;
    QStringList m_errorArguments;
};

std::optional<QString> Parser::valueOf(const QString& option, const QString& inlineValue, bool hasInline)
{
    // An inline value may be empty: "--opt=" gives an empty text, not a missing value. Options
    // that need some text check for that themselves.
    if (hasInline)
        return inlineValue;
    // The next argument is taken whatever it looks like, so in "--device --help" the second word
    // is the device path and no help is asked for.
    if (m_index + 1 >= m_args.size()) {
        fail(UsageError::NeedsValue, {option});
        return std::nullopt;
    }
    // Steps onto the value, so that the loop in run goes on behind it and does not read it again
    // as an argument of its own.
    return m_args[++m_index];
}

// Reads a bounded number and notes the given fault when it is none. The message gets the option,
// the quoted text and then whatever `more` holds, in that order.
std::optional<int> Parser::whole(UsageError error, const QString& option, const QString& text,
                                 long long lowest, long long highest, const QStringList& more)
{
    const auto value = wholeNumber(text, lowest, highest);
    if (!value) {
        fail(error, QStringList{option, quoted(text)} + more);
        return std::nullopt;
    }
    // The bounds must fit an int, since the cast itself checks nothing.
    return static_cast<int>(*value);
}

// Port, device and TCP exclude each other, but the same kind may be repeated: with "--port 3
// --port 4" port 4 is used, while "--port 3" followed by a --tcp option is a fault and the first
// kind stays.
bool Parser::setLine(LineKind kind)
{
    if (m_lineGiven && m_options.line.kind != kind)
        return fail(UsageError::OneLine);
    m_lineGiven = true;
    m_options.line.kind = kind;
    return true;
}

bool Parser::parseBauds(const QString& text)
{
    // A repeated option replaces the earlier list instead of adding to it.
    m_options.bauds.clear();
    // The split keeps empty items, so a doubled or trailing comma yields an empty text that
    // wholeNumber refuses.
    for (const QString& item : text.split(QLatin1Char(','))) {
        // The upper bound comes first so that the cast to int for supportsRate cannot lose digits.
        const auto rate = wholeNumber(item, 1, 4000000);
        if (!rate || !port::MSComm::supportsRate(static_cast<int>(*rate)))
            return fail(UsageError::BaudsNotOffered, {quoted(text), quoted(item)});
        // Compares values, not texts, so a rate repeated with a plus sign or leading zeros is
        // still found. The order typed is the order kept.
        if (std::find(m_options.bauds.begin(), m_options.bauds.end(), *rate) != m_options.bauds.end())
            return fail(UsageError::BaudsTwice, {quoted(text), QString::number(*rate)});
        m_options.bauds.push_back(static_cast<int>(*rate));
    }
    return true;
}

// Reads either a list or a single station. Both set station and stationText, but only a list fills
// stations; for a single station it stays empty.
bool Parser::parseStation(const QString& text)
{
    // Cleared before either form is read, so that "--station 1,2 --station 5" leaves no trace of
    // the list.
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
        // The first station of the list also serves as the single one. This relies on an Ok list
        // holding at least one station.
        m_options.station = list.stations.front();
        m_options.stationText = QString::number(list.stations.front());
        return true;
    }
    // The window's rule for its station field: the integer part of a number, one byte.
    const auto number = num::parseNumber(text);
    if (!number)
        return fail(UsageError::StationNotNumber, {quoted(text)});
    // toByte gives nothing for a value that does not fit a byte, and that case shares the
    // out-of-range message below.
    const auto station = num::toByte(num::integerPart(*number));
    // Zero is refused like any other value out of range, but has its own message because it is the
    // broadcast address.
    if (!station || *station == 0 || *station > kHighestStation) {
        if (station && *station == 0)
            return fail(UsageError::StationBroadcast);
        return fail(UsageError::StationOutOfRange,
                    {quoted(text), QString::number(kHighestStation), QString::number(address::kReadAddress)});
    }
    // The text stays as typed, so "5.7" is kept beside the station 5 read from it. set-address
    // passes this text, not the number, to its own check.
    m_options.stationText = text;
    m_options.station = *station;
    return true;
}

// Called after setLine has accepted the TCP kind. The host and port are stored together, and only
// when the text has no problem.
bool Parser::parseTcp(const QString& text)
{
    port::HostPortProblem problem = port::HostPortProblem::None;
    const std::optional<port::HostPort> line = port::parseHostPort(text, &problem);
    switch (problem) {
    case port::HostPortProblem::None:
        break;
    case port::HostPortProblem::Brackets:
        return fail(UsageError::TcpBrackets, {quoted(text)});
    case port::HostPortProblem::NoHost:
    case port::HostPortProblem::Port:
        return fail(UsageError::TcpPort, {quoted(text)});
    case port::HostPortProblem::NoColon:
    case port::HostPortProblem::BadHost:
        return fail(UsageError::TcpNotHostPort, {quoted(text)});
    }
    // The result may be dereferenced here because every problem has returned above; parseHostPort
    // must keep giving a value whenever it reports none.
    m_options.line.host = line->host;
    m_options.line.tcpPort = line->port;
    return true;
}

bool Parser::option(const QString& name, const QString& inlineValue, bool hasInline)
{
    const OptionSpec* row = findOption(name);
    // A row with no commands belongs to the program and is taken anywhere. Any other row is taken
    // only after a complete command that lists it, so --points is unknown before "calibrate
    // moisture" and also between the two words.
    if (!row || (!row->commands.empty() && (!m_haveCommand || !takes(*row, m_options.command))))
        return false;
    // A row without a value name is a plain switch, and "--help=x" is a fault rather than a switch
    // with its value dropped.
    if (!row->valueName) {
        if (hasInline)
            fail(UsageError::TakesNoValue, {name});
        else
            apply(row->id, name, QString());
        return true;
    }
    // A missing value has been noted by valueOf. The result is true all the same, since it says
    // whether the option is known, not whether its value was good.
    if (const auto value = valueOf(name, inlineValue, hasInline))
        apply(row->id, name, *value);
    return true;
}

void Parser::apply(OptionId id, const QString& name, const QString& value)
{
    // Each family of options says whether the option is one of its own; every row of the option
    // table belongs to one.
    const bool applied = applyProgramOption(id) || applyLineOption(id, name, value) ||
                         applyOutputOption(id, value) || applyPollOption(id, name, value) ||
                         applyBusOption(id, name, value) || applyCalibrationOption(id, name, value) ||
                         applyReportOption(id, value);
    // The || chain stops at the first family that takes the option. A new row in the option table
    // needs a case in one of them, or this assertion fires in debug builds and the option does
    // nothing in release builds.
    Q_ASSERT(applied);
    Q_UNUSED(applied);
}

// Help and version are just remembered here; run acts on them after the walk, so they work
// anywhere an option is read.
bool Parser::applyProgramOption(OptionId id)
{
    switch (id) {
    case OptionId::Help:
        m_help = true;
        return true;
    case OptionId::Version:
        m_version = true;
        return true;
    case OptionId::Verbose:
        m_options.verbose = true;
        return true;
    default:
        return false;
    }
}

bool Parser::applyLineOption(OptionId id, const QString& name, const QString& value)
{
    switch (id) {
    case OptionId::Port:
        // The kind is claimed before the number is read, so with two kinds of line on the command
        // line the conflict is reported and the second value is left alone.
        if (setLine(LineKind::Port)) {
            if (const auto port = whole(UsageError::PortNotNumber, name, value, 1, kHighestPort,
                                        {QString::number(kHighestPort)}))
                m_options.line.port = *port;
        }
        return true;
    case OptionId::Device:
        // An empty path is refused before setLine, so it does not claim the line.
        if (value.isEmpty())
            fail(UsageError::DeviceNeedsPath);
        else if (setLine(LineKind::Device))
            m_options.line.device = value;
        return true;
    case OptionId::Tcp:
        if (setLine(LineKind::Tcp))
            parseTcp(value);
        return true;
    case OptionId::Baud: {
        // Uses wholeNumber directly because a rate that is no number and one that is not offered
        // get the same message.
        const auto rate = wholeNumber(value, 1, 4000000);
        if (!rate || !port::MSComm::supportsRate(static_cast<int>(*rate)))
            fail(UsageError::BaudNotOffered, {quoted(value)});
        else
            m_options.baud = static_cast<int>(*rate);
        return true;
    }
    case OptionId::Station:
        parseStation(value);
        return true;
    case OptionId::Timeout:
        if (const auto ms = whole(UsageError::TimeoutNotNumber, name, value, 1, kLongestWaitMs))
            m_options.timeoutMs = *ms;
        return true;
    case OptionId::Retries:
        // Zero is allowed and still means one try: setAddress, for instance, makes retries + 1
        // attempts.
        if (const auto n = whole(UsageError::RetriesNotNumber, name, value, 0, kMostRetries,
                                 {QString::number(kMostRetries)})) {
            m_options.retries = *n;
            m_options.retriesGiven = true;
        }
        return true;
    default:
        return false;
    }
}

bool Parser::applyOutputOption(OptionId id, const QString& value)
{
    switch (id) {
    case OptionId::Format:
        // The recipe is a flag of its own, not one of the OutputFormat values. It is set anew by
        // each --format, so a later "csv" clears it.
        m_options.recipeFormat = value == QLatin1String("recipe");
        if (m_options.recipeFormat)
            return true;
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
        return true;
    case OptionId::Precision:
        if (value == QLatin1String("ns"))
            m_options.influxPrecision = logging::InfluxPrecision::Nanoseconds;
        else if (value == QLatin1String("ms"))
            m_options.influxPrecision = logging::InfluxPrecision::Milliseconds;
        else
            fail(UsageError::PrecisionUnknown, {quoted(value)});
        return true;
    default:
        return false;
    }
}

bool Parser::applyPollOption(OptionId id, const QString& name, const QString& value)
{
    switch (id) {
    case OptionId::Interval:
        // The flag is set with a valid number only. An interval of 0 is valid and counts as given.
        if (const auto ms = whole(UsageError::IntervalNotNumber, name, value, 0, kLongestWaitMs)) {
            m_options.intervalMs = *ms;
            m_intervalGiven = true;
        }
        return true;
    case OptionId::Count:
        if (const auto n = whole(UsageError::CountNotNumber, name, value, 0, kMostPolls)) {
            m_options.count = *n;
            m_countGiven = true;
        }
        return true;
    case OptionId::Gap:
        if (const auto ms = whole(UsageError::GapNotNumber, name, value, 0, kLongestWaitMs))
            m_options.gapMs = *ms;
        return true;
    case OptionId::DropAfter:
        // Starts at 1, unlike the interval, count and gap, which may be 0.
        if (const auto n = whole(UsageError::RoundsNotNumber, name, value, 1, kMostPolls))
            m_options.dropAfter = *n;
        return true;
    default:
        return false;
    }
}

// The options of scan, find, commission and read-all's recipe.
bool Parser::applyBusOption(OptionId id, const QString& name, const QString& value)
{
    switch (id) {
    case OptionId::From:
    case OptionId::To: {
        const auto address =
            whole(UsageError::ScanAddressNotNumber, name, value, kLowestScanAddress, kHighestScanAddress,
                  {QString::number(kLowestScanAddress), QString::number(kHighestScanAddress)});
        // The two ends are not compared here because they may come in either order;
        // takePositionals does it for scan once both are known.
        if (address)
            (id == OptionId::From ? m_options.from : m_options.to) = *address;
        return true;
    }
    case OptionId::Bauds:
        parseBauds(value);
        return true;
    case OptionId::Auto:
        m_options.autoNext = true;
        return true;
    case OptionId::Once:
        m_options.once = true;
        return true;
    case OptionId::Record:
        if (value.isEmpty())
            fail(UsageError::RecordNeedsFile);
        // Stored even when empty, which does no harm: the noted fault keeps run from handing out
        // the options.
        m_options.recordPath = value;
        return true;
    case OptionId::WithAddress:
        m_options.withAddress = true;
        return true;
    default:
        return false;
    }
}

// The points, --write, and what the record and its report name beside the sensor.
bool Parser::applyCalibrationOption(OptionId id, const QString& name, const QString& value)
{
    switch (id) {
    case OptionId::Points:
        parsePoints(value);
        return true;
    case OptionId::Low:
        // The whole text is kept beside its two halves, so that takePositionals can tell whether
        // the point was given at all. The halves stay texts; whether they are numbers is not
        // checked here.
        m_options.lowText = value;
        splitPoint(name, value, m_options.lowResistance, m_options.lowRaw);
        return true;
    case OptionId::High:
        m_options.highText = value;
        splitPoint(name, value, m_options.highResistance, m_options.highRaw);
        return true;
    case OptionId::Write:
        m_options.write = true;
        return true;
    case OptionId::ReferenceDue:
        // A text that is no calendar day in ISO form, 30 February included, gives an invalid date
        // and so a fault.
        m_options.referenceDue = QDate::fromString(value, Qt::ISODate);
        if (!m_options.referenceDue.isValid())
            fail(UsageError::ReferenceDueNotDate, {quoted(value)});
        return true;
    case OptionId::AmbientTemperature:
    case OptionId::AmbientHumidity:
    case OptionId::Tolerance:
        parseCondition(id, name, value);
        return true;
    default:
        break;
    }
    // The plain text options share this one path and take any text, even an empty one. Null means
    // the option is of another family, so apply goes on to the next.
    if (QString* text = calibrationText(id)) {
        *text = value;
        return true;
    }
    return false;
}

// Points into m_options, so the caller writes the value straight into its field. An option added
// to this group needs a case here and nothing else in the calibration step.
QString* Parser::calibrationText(OptionId id)
{
    switch (id) {
    case OptionId::ProbeSerial:
        return &m_options.probeSerial;
    case OptionId::ProbeTag:
        return &m_options.probeTag;
    case OptionId::Site:
        return &m_options.site;
    case OptionId::Job:
        return &m_options.job;
    case OptionId::Operator:
        return &m_options.operatorName;
    case OptionId::Reference:
        return &m_options.reference;
    case OptionId::ReferenceSerial:
        return &m_options.referenceSerial;
    case OptionId::ReferenceCertificate:
        return &m_options.referenceCertificate;
    default:
        return nullptr;
    }
}

// The room's temperature may lie below zero; its humidity and a tolerance may not.
void Parser::parseCondition(OptionId id, const QString& name, const QString& value)
{
    const auto number = num::parseNumber(value);
    // Stays false when there is no number, so the test below must look at both.
    const bool negative = number && *number < 0;
    if (!number || (id != OptionId::AmbientTemperature && negative)) {
        // The message follows the option: the temperature may be any number, the other two must be
        // zero or more. "-5" does arrive here as a separate argument, because valueOf does not
        // look at the dash.
        fail(id == OptionId::AmbientTemperature ? UsageError::NotANumber : UsageError::NotANumberFromZero,
             {name, quoted(value)});
        return;
    }
    (id == OptionId::AmbientTemperature ? m_options.ambientTemperature
     : id == OptionId::AmbientHumidity  ? m_options.ambientHumidity
                                        : m_options.tolerance) = *number;
}

bool Parser::applyReportOption(OptionId id, const QString& value)
{
    switch (id) {
    case OptionId::Session: {
        // The upper bound fits an int, which the cast below needs, and its ten digits stay within
        // wholeNumber's limit of twelve characters.
        const auto n = wholeNumber(value, 1, 1000000000);
        if (!n)
            fail(UsageError::SessionNotNumber, {quoted(value)});
        else
            m_options.reportSession = static_cast<int>(*n);
        return true;
    }
    case OptionId::Output:
        if (value.isEmpty())
            fail(UsageError::OutputNeedsFile);
        m_options.reportOutput = value;
        return true;
    case OptionId::Language:
        // The name is only checked here; what is stored is the text as typed.
        if (!text::languageNamed(value))
            fail(UsageError::LanguageUnknown, {quoted(value)});
        m_options.reportLanguage = value;
        return true;
    case OptionId::Verify:
        m_options.verify = true;
        return true;
    default:
        return false;
    }
}

// Splits "first:second" and leaves both targets untouched on a fault. "1:2:3" has three parts and
// is refused, but ":5" passes with an empty first half, since the halves are not read as numbers
// here.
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
    m_options.pointsText = text;
    // The comma separates points, so it cannot serve as a decimal sign: "1,5:2" is two items, "1"
    // and "5:2". An empty text still counts as one item and fails the test for six.
    const QStringList points = text.split(QLatin1Char(','));
    if (points.size() != kMoisturePoints)
        return fail(UsageError::PointsNotSix, {quoted(text), QString::number(points.size())});
    for (int k = 0; k < kMoisturePoints; ++k) {
        // In each item the moisture comes before the colon and the voltage after it. The label
        // counts from 1, so a bad first item is reported as point 1, not 0.
        if (!splitPoint(pointLabel(k + 1), points[k], m_options.moistureTexts[static_cast<std::size_t>(k)],
                        m_options.voltageTexts[static_cast<std::size_t>(k)]))
            return false;
    }
    return true;
}

// With `voltage` set the register must be a voltage one, otherwise a parameter one. It is added to
// the list after both checks, and a register named twice is listed twice.
bool Parser::parseRegister(const QString& text, bool voltage)
{
    // The bounds are those of a 16-bit Modbus register address.
    const auto reg = wholeNumber(text, 0, 65535);
    if (!reg)
        return fail(UsageError::RegisterNotNumber, {m_commandName, quoted(text)});
    const int number = static_cast<int>(*reg);
    if (voltage && !isVoltageRegister(number))
        return fail(UsageError::NotVoltageRegister, {m_commandName, quoted(text), rawRegisterList()});
    // A voltage register given where a parameter is wanted gets its own message, as the number is
    // a real register but the wrong kind for this command.
    if (!voltage && !isParameterRegister(number))
        return fail(isVoltageRegister(number) ? UsageError::VoltageNotParameter
                                              : UsageError::NotParameterRegister,
                    {m_commandName, quoted(text), rowRange()});
    m_options.registers.push_back(number);
    return true;
}

// Goes through three states: no command yet, "calibrate" waiting for its kind, and command
// complete. m_commandName and m_haveCommand together tell them apart.
bool Parser::positional(const QString& arg)
{
    if (!m_haveCommand) {
        if (!m_commandName.isEmpty()) { // "calibrate" and its kind
            if (arg == QLatin1String("moisture"))
                m_options.command = Command::CalibrateMoisture;
            else if (arg == QLatin1String("pt100"))
                m_options.command = Command::CalibratePt100;
            else
                return fail(UsageError::CalibrateKindUnknown, {quoted(arg)});
            // The name becomes, say, "calibrate moisture". The single space matters, because run
            // splits the name there again for the help text.
            m_commandName += QLatin1Char(' ') + arg;
            m_haveCommand = true;
            return true;
        }
        // Asked without a kind, so commandFromName has to accept a bare "calibrate" for the step
        // below to be reached. After an unknown word the name stays empty and the next word is
        // tried as the command, though the first fault is the one reported.
        const auto command = commandFromName(arg, QString());
        if (!command)
            return fail(UsageError::UnknownCommand, {quoted(arg)});
        m_commandName = arg;
        // Leaves m_haveCommand false, which sends the next positional argument to the branch
        // above.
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
    // A "calibrate" without its kind is told apart from no command at all by the name already
    // typed.
    if (!m_haveCommand) {
        if (m_commandName == QLatin1String("calibrate"))
            return fail(UsageError::CalibrateNeedsKind);
        return fail(UsageError::NoCommand);
    }
    // The options are checked first, and the positional arguments are not looked at when one does
    // not fit.
    return checkOptionsFitCommand() && takePositionals();
}

// What an option given before the command, or taken by several, allows for this one.
bool Parser::checkOptionsFitCommand()
{
    const Command c = m_options.command;
    const bool takesList =
        c == Command::Poll || c == Command::Read || c == Command::ReadAll || c == Command::Voltage;
    // Only a list of two or more is refused: a single station leaves the list empty, and a list of
    // one is as good as a single station.
    if (m_options.stations.size() > 1 && !takesList)
        return fail(UsageError::StationListHere, {m_commandName});
    if (m_options.format == OutputFormat::Influx && c != Command::Poll)
        return fail(UsageError::InfluxIsForPoll, {m_commandName});
    if (m_options.recipeFormat && c != Command::ReadAll)
        return fail(UsageError::RecipeIsForReadAll);
    return true;
}

bool Parser::noMoreThan(int count)
{
    // With `count` arguments allowed, the index `count` is that of the first one too many, which
    // the message names.
    if (m_positionals.size() > count)
        return fail(UsageError::UnexpectedArgument, {m_commandName, quoted(m_positionals[count])});
    return true;
}

// The command's arguments after its name, and the options it needs together.
bool Parser::takePositionals()
{
    switch (m_options.command) {
    case Command::Poll:
        // An interval without a count sets the count to 0 in place of its default. A count the
        // user typed stands, with or without an interval. This has to wait until here because the
        // two options may come in either order.
        if (m_intervalGiven && !m_countGiven)
            m_options.count = 0;
        return noMoreThan(0);
    case Command::Read:
    case Command::Voltage:
    case Command::Write:
        return takeRegisters();
    case Command::SetAddress:
        if (m_positionals.isEmpty())
            return fail(UsageError::SetAddressNeedsNew);
        // Kept as text; setAddress has it checked against the station's text.
        m_options.newAddressText = m_positionals[0];
        return noMoreThan(1);
    case Command::Scan:
        // Equal ends are fine and scan one address.
        if (m_options.from > m_options.to)
            return fail(UsageError::ScanFromAboveTo,
                        {QString::number(m_options.from), QString::number(m_options.to)});
        return noMoreThan(0);
    case Command::CalibrateMoisture:
        // Empty can only mean that the option was not given, because an empty value has already
        // failed in parsePoints and finish is not reached after a fault. The same holds for the
        // low and high points below.
        if (m_options.pointsText.isEmpty())
            return fail(UsageError::CalibrateMoistureNeedsPoints);
        return noMoreThan(0);
    case Command::CalibratePt100:
        if (m_options.lowText.isEmpty() || m_options.highText.isEmpty())
            return fail(UsageError::CalibratePt100NeedsLowAndHigh);
        return noMoreThan(0);
    case Command::Report:
        return takeReport();
    case Command::Commission:
        if (m_positionals.isEmpty())
            return fail(UsageError::CommissionNeedsRecipe);
        if (m_options.autoNext && m_options.once)
            return fail(UsageError::CommissionAutoOrOnce);
        m_options.recipePath = m_positionals[0];
        return noMoreThan(1);
    case Command::ReadAll:
        // The option belongs to read-all as a whole, so its need for the recipe format can be
        // checked only when all options are in.
        if (m_options.withAddress && !m_options.recipeFormat)
            return fail(UsageError::WithAddressNeedsRecipe);
        // One recipe is one sensor's setup.
        if (m_options.recipeFormat && m_options.stations.size() > 1)
            return fail(UsageError::RecipeTakesOneStation);
        return noMoreThan(0);
    case Command::Find:
    case Command::Address:
    case Command::Ports:
        return noMoreThan(0);
    }
    return true;
}

// read and voltage: one register or more; write: the register and its value.
bool Parser::takeRegisters()
{
    if (m_options.command == Command::Write) {
        if (m_positionals.size() < 2)
            return fail(UsageError::WriteNeedsRegisterAndValue);
        // The false asks for a parameter register, so write refuses the voltage registers.
        if (!parseRegister(m_positionals[0], false))
            return false;
        // The value stays a text; nothing here checks that it is a number.
        m_options.valueText = m_positionals[1];
        return noMoreThan(2);
    }
    if (m_positionals.isEmpty())
        return fail(UsageError::NeedsRegister, {m_commandName});
    // Stops at the first bad register, the one the message names. as_const keeps the loop from
    // detaching the shared Qt list and copying it.
    for (const QString& reg : std::as_const(m_positionals)) {
        if (!parseRegister(reg, m_options.command == Command::Voltage))
            return false;
    }
    return true;
}

// The record to report, and either where the report goes or --verify.
bool Parser::takeReport()
{
    if (m_positionals.isEmpty())
        return fail(UsageError::ReportNeedsRecord);
    // Exactly one of the two must be given: this test refuses neither, the next refuses both.
    if (m_options.reportOutput.isEmpty() && !m_options.verify)
        return fail(UsageError::ReportNeedsOutput);
    if (!m_options.reportOutput.isEmpty() && m_options.verify)
        return fail(UsageError::ReportOutputOrVerify);
    m_options.reportRecord = m_positionals[0];
    return noMoreThan(1);
}

ParseOutcome Parser::run()
{
    for (m_index = 0; m_index < m_args.size(); ++m_index) {
        const QString arg = m_args[m_index];
        // The order matters: after "--" even "--port" is a plain argument, and so is a second
        // "--". A lone "-" is one too.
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
        // The equals sign must stand behind at least one letter of the name: "--port=3" has it at
        // 6 and splits into "--port" and "3", while "--=3" has it at 2 and stays whole. The first
        // equals sign splits, so a value may hold more of them. Options with a single dash take no
        // inline value.
        const bool hasInline = arg.startsWith(QLatin1String("--")) && equals > 2;
        const QString name = hasInline ? arg.left(equals) : arg;
        const QString inlineValue = hasInline ? arg.mid(equals + 1) : QString();
        if (option(name, inlineValue, hasInline))
            continue;
        // The command is named once it is complete, since the option may exist but belong to
        // another command.
        if (m_haveCommand)
            fail(UsageError::CommandUnknownOption, {m_commandName, quoted(name)});
        else
            fail(UsageError::UnknownOption, {quoted(name)});
    }

    ParseOutcome outcome;
    // Undoes the joining in positional: "calibrate pt100" gives the name and the kind, and a name
    // of one word gives an empty kind.
    const QString name = m_commandName.section(QLatin1Char(' '), 0, 0);
    const QString kind = m_commandName.section(QLatin1Char(' '), 1, 1);
    if (commandFromName(name, kind))
        outcome.helpCommand = name;
    // Help and version answer whatever else is wrong on the line.
    if (m_help) {
        // Comes before the version, so help answers when both are asked for, and before finish, so
        // a lone --help is not met with a missing command.
        outcome.kind = ParseOutcome::Kind::Help;
        outcome.text = helpFor(name, kind);
        return outcome;
    }
    if (m_version) {
        outcome.kind = ParseOutcome::Kind::Version;
        outcome.text = versionText();
        return outcome;
    }
    // The command's checks rely on values that were read without fault, so they are skipped after
    // one.
    if (m_error == UsageError::None)
        finish();
    // Asks m_error rather than the result of finish, so faults from the walk and from the final
    // checks leave by the same way.
    if (m_error != UsageError::None) {
        outcome.kind = ParseOutcome::Kind::Error;
        outcome.error = m_error;
        outcome.errorArguments = m_errorArguments;
        outcome.text = usageErrorText(m_error, m_errorArguments);
        return outcome;
    }
    outcome.kind = ParseOutcome::Kind::Run;
    // The one outcome that carries the options; help, version and errors return before this.
    outcome.options = m_options;
    return outcome;
}

} // namespace

ParseOutcome parseArguments(const QStringList& arguments)
{
    // A new parser for each call, so nothing carries over from one command line to the next.
    Parser parser(arguments);
    return parser.run();
}

} // namespace cli
