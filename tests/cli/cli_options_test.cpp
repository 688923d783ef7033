// SPDX-License-Identifier: GPL-3.0-or-later
// The command line as a script types it: defaults, every option in both forms, and each fault
// of form refused with a message that names the argument.

#include "cli/cli_options.h"
#include "core/bus/recipe.h"
#include "core/bus/station_list.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

using cli::Command;
using cli::LineKind;
using cli::OutputFormat;
using cli::ParseOutcome;

namespace {

// The line is cut at spaces and nothing else: quotes have no meaning, so no argument in these
// tests can hold a space. Empty parts are dropped, so an empty line becomes an empty argument
// list, which is how the "no command" refusal is reached. The program's own name is not part of
// the list.
ParseOutcome parse(const QString& line)
{
    return cli::parseArguments(line.split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

// A bare "poll" sets nothing itself, so each value read here is a default. The values for baud,
// station and retries are plain numbers on purpose of comparison: a changed default fails here
// even if the program stays consistent with itself.
TEST(CliOptions, DefaultsAreTheWindowsPortRateAndStation)
{
    const ParseOutcome outcome = parse(QStringLiteral("poll"));
    // The options are read only after the outcome is known to be Run; a refusal stops the test
    // here and shows its message instead of a row of wrong defaults.
    ASSERT_EQ(outcome.kind, ParseOutcome::Kind::Run) << outcome.text.toStdString();
    const cli::Options& o = outcome.options;
    EXPECT_EQ(o.line.kind, LineKind::Port);
    EXPECT_EQ(o.line.port, 1);
    EXPECT_EQ(o.baud, 9600);
    EXPECT_EQ(o.station, 1);
    // Zero means that no time-out was given. It cannot be typed, since "--timeout 0" is among the
    // refusals below.
    EXPECT_EQ(o.timeoutMs, 0);
    EXPECT_EQ(o.retries, 2);
    // The count alone cannot tell a default 2 from a typed 2, so this flag records whether the
    // option was on the line.
    EXPECT_FALSE(o.retriesGiven);
    EXPECT_EQ(o.format, OutputFormat::Text);
    EXPECT_EQ(o.command, Command::Poll);
    EXPECT_EQ(o.count, 1);
    EXPECT_EQ(o.intervalMs, 1000);
}

// One line mixes "--name=value" with "--name value" and puts options on both sides of the command.
// Two of the values are zero, which must count as given and not fall back to the defaults of 1000
// ms and 2 retries.
TEST(CliOptions, TakesOptionsBeforeAndAfterTheCommandInBothForms)
{
    const ParseOutcome outcome =
        parse(QStringLiteral("--port=3 --baud 19200 poll --station 7.9 --count=3 --interval 0 --format csv "
                             "--timeout 500 --retries 0 --verbose"));
    ASSERT_EQ(outcome.kind, ParseOutcome::Kind::Run) << outcome.text.toStdString();
    const cli::Options& o = outcome.options;
    EXPECT_EQ(o.line.port, 3);
    EXPECT_EQ(o.baud, 19200);
    EXPECT_EQ(o.station, 7) << "the window's rule: the integer part";
    // The text stays as typed beside the number cut from it, so "7.9" can still be shown after the
    // station has become 7.
    EXPECT_EQ(o.stationText, QStringLiteral("7.9"));
    EXPECT_EQ(o.count, 3);
    EXPECT_EQ(o.intervalMs, 0);
    EXPECT_EQ(o.format, OutputFormat::Csv);
    EXPECT_EQ(o.timeoutMs, 500);
    EXPECT_EQ(o.retries, 0);
    EXPECT_TRUE(o.retriesGiven);
    EXPECT_TRUE(o.verbose);
}

// Without either option the count is 1, as the defaults show. Giving only the interval turns it
// into 0, which stands for no limit, and a typed count takes precedence over that.
TEST(CliOptions, AnIntervalAloneFollowsUntilInterrupted)
{
    EXPECT_EQ(parse(QStringLiteral("poll --interval 250")).options.count, 0);
    EXPECT_EQ(parse(QStringLiteral("poll --interval 250 --count 4")).options.count, 4);
}

// One outcome is reused for each command in turn. Every parse replaces it whole, so no option of
// an earlier line is carried into the next check.
TEST(CliOptions, ReadsEachCommandsArguments)
{
    ParseOutcome o = parse(QStringLiteral("--tcp 10.0.0.5:4001 read 2 23 16"));
    ASSERT_EQ(o.kind, ParseOutcome::Kind::Run) << o.text.toStdString();
    EXPECT_EQ(o.options.line.kind, LineKind::Tcp);
    EXPECT_EQ(o.options.line.host, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(o.options.line.tcpPort, 4001);
    // The registers keep the order in which they were typed: 2, 23, 16 is neither sorted nor
    // grouped.
    EXPECT_EQ(o.options.registers, (std::vector<int>{2, 23, 16}));

    o = parse(QStringLiteral("--tcp [::1]:502 voltage 29 24"));
    ASSERT_EQ(o.kind, ParseOutcome::Kind::Run) << o.text.toStdString();
    // The brackets separate the colons of the address from the colon before the port, and they are
    // not part of the host that is kept.
    EXPECT_EQ(o.options.line.host, QStringLiteral("::1"));
    EXPECT_EQ(o.options.registers, (std::vector<int>{29, 24}));

    // A negative value is a value, not an option.
    o = parse(QStringLiteral("--device /dev/ttyUSB3 write 23 -124"));
    ASSERT_EQ(o.kind, ParseOutcome::Kind::Run) << o.text.toStdString();
    EXPECT_EQ(o.options.line.device, QStringLiteral("/dev/ttyUSB3"));
    // Only the first argument of write is a register; the value does not join the list but is kept
    // apart as text.
    EXPECT_EQ(o.options.registers, (std::vector<int>{23}));
    EXPECT_EQ(o.options.valueText, QStringLiteral("-124"));

    o = parse(QStringLiteral("--station 3 set-address 5"));
    EXPECT_EQ(o.options.command, Command::SetAddress);
    EXPECT_EQ(o.options.newAddressText, QStringLiteral("5"));

    o = parse(QStringLiteral("scan --from 10 --to 20"));
    EXPECT_EQ(o.options.from, 10);
    EXPECT_EQ(o.options.to, 20);

    o = parse(
        QStringLiteral("calibrate moisture --points 0:0,21.7:168,34.2:268,40:322,93.4:384,100:394 --write "
                       "--record /tmp/cert.jsonl"));
    ASSERT_EQ(o.kind, ParseOutcome::Kind::Run) << o.text.toStdString();
    EXPECT_EQ(o.options.command, Command::CalibrateMoisture);
    // Each point is split at its colon into two lists that share an index from 0. The fifth pair,
    // 93.4:384, gives moisture text 4, and the sixth, 100:394, gives voltage text 5.
    EXPECT_EQ(o.options.moistureTexts[4], QStringLiteral("93.4"));
    EXPECT_EQ(o.options.voltageTexts[5], QStringLiteral("394"));
    EXPECT_TRUE(o.options.write);
    EXPECT_EQ(o.options.recordPath, QStringLiteral("/tmp/cert.jsonl"));

    o = parse(QStringLiteral("calibrate pt100 --low 100:1161 --high=119.4:2131"));
    ASSERT_EQ(o.kind, ParseOutcome::Kind::Run) << o.text.toStdString();
    EXPECT_EQ(o.options.command, Command::CalibratePt100);
    // Each end is split at the colon, resistance first and raw reading second, and both halves
    // stay text: 119.4:2131 gives "119.4" and "2131".
    EXPECT_EQ(o.options.lowResistance, QStringLiteral("100"));
    EXPECT_EQ(o.options.lowRaw, QStringLiteral("1161"));
    EXPECT_EQ(o.options.highResistance, QStringLiteral("119.4"));
    EXPECT_EQ(o.options.highRaw, QStringLiteral("2131"));
    // Writing has to be asked for: a calibration without --write leaves the flag false.
    EXPECT_FALSE(o.options.write);
}

// One command line and a fragment of the message it must bring. The fragment is matched anywhere
// in the message, so wording around it may change freely, but a change to the quoted part has to
// be made here too.
struct Refusal
{
    const char* line;
    const char* named; // the part of the message that names the argument
};

// The fixture is empty because the cases share no set-up; it exists to carry the parameter for
// TEST_P.
class CliRefusal : public ::testing::TestWithParam<Refusal>
{
};

TEST_P(CliRefusal, NamesTheArgument)
{
    const ParseOutcome outcome = parse(QString::fromUtf8(GetParam().line));
    // The kind is checked before the text, because help and version outcomes carry a text as well.
    ASSERT_EQ(outcome.kind, ParseOutcome::Kind::Error);
    EXPECT_TRUE(outcome.text.contains(QString::fromUtf8(GetParam().named))) << outcome.text.toStdString();
}

// GoogleTest accepts only letters, digits and underscores in a case name, and each name must be
// unique. Other characters become underscores and the index is added at the end, so "poll --frob",
// at index 2, is named "poll___frob_2" and the empty line "_0". A case inserted in the middle
// renumbers those after it.
std::string refusalName(const ::testing::TestParamInfo<Refusal>& info)
{
    std::string name;
    // The cast matters because isalnum is undefined for a negative char, which a non-ASCII byte
    // can be.
    for (const char* p = info.param.line; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name + "_" + std::to_string(info.index);
}

// Some neighbours differ in one detail that selects the message. Station 0.5 is cut to 0 before it
// is checked, so it is refused as the broadcast address. "--count -1" shows that -1 is taken as
// the option's value and then refused. In the moisture line with a bare "3" there are six parts,
// so the count passes and the part without a colon is named as point 4, counted from 1.
INSTANTIATE_TEST_SUITE_P(
    Usage, CliRefusal,
    ::testing::Values(
        Refusal{"", "no command"}, Refusal{"frobnicate", "unknown command 'frobnicate'"},
        Refusal{"poll --frob", "poll: unknown option '--frob'"},
        Refusal{"--frob poll", "unknown option '--frob'"},
        Refusal{"read-all --count 3", "read-all: unknown option '--count'"},
        Refusal{"poll --count x", "--count 'x'"}, Refusal{"poll --count -1", "--count '-1'"},
        Refusal{"poll --interval 1.5", "--interval '1.5'"}, Refusal{"poll extra", "'extra'"},
        Refusal{"poll --count", "--count needs a value"},
        Refusal{"--station abc poll", "--station 'abc' is not a number"},
        Refusal{"--station 0 poll", "--station 0 is the broadcast address"},
        Refusal{"--station 0.5 write 2 1", "--station 0 is the broadcast address"},
        Refusal{"--station 256 poll", "--station '256'"},
        Refusal{"--station 248 poll", "--station '248' is not an address from 1 to 247"},
        Refusal{"--station 250 read 2", "the address read goes to 250 by itself"},
        Refusal{"--station 1,248 poll", "'248' is neither a station nor a range A-B of stations, 1 to 247"},
        Refusal{"--port 0 poll", "--port '0'"}, Refusal{"--baud 1234 poll", "--baud '1234'"},
        Refusal{"--format xml poll", "--format 'xml'"}, Refusal{"--timeout 0 poll", "--timeout '0'"},
        Refusal{"--retries 101 poll", "--retries '101'"},
        Refusal{"--port 1 --device /dev/ttyS0 poll", "one of --port, --device and --tcp"},
        Refusal{"--tcp localhost poll", "--tcp 'localhost'"},
        Refusal{"--tcp host:70000 poll", "--tcp 'host:70000'"},
        Refusal{"--tcp [::1:502 poll", "an IPv6 address goes in brackets"},
        Refusal{"--tcp ::1]:502 poll", "an IPv6 address goes in brackets"},
        Refusal{"--verbose=yes poll", "--verbose takes no value"}, Refusal{"read", "needs at least one REG"},
        Refusal{"read 2 x", "REG 'x' is not a register number"},
        Refusal{"read 1", "REG '1' is not a parameter register"},
        Refusal{"read 24", "the voltage command reads it"},
        Refusal{"voltage 25", "REG '25' is not a voltage register"},
        Refusal{"write 2", "write needs REG and VALUE"},
        Refusal{"write 30 1", "REG '30' is not a parameter register"},
        Refusal{"set-address", "set-address needs NEW"},
        Refusal{"scan --from 10 --to 5", "--from 10 lies above --to 5"},
        Refusal{"scan --to 248", "--to '248'"}, Refusal{"calibrate", "calibrate needs moisture or pt100"},
        Refusal{"calibrate humidity", "'humidity' is not moisture or pt100"},
        Refusal{"calibrate moisture", "needs --points"},
        Refusal{"calibrate moisture --points 0:0,1:1", "needs six points"},
        Refusal{"calibrate moisture --points 0:0,1:1,2:2,3,4:4,5:5", "point 4 '3'"},
        Refusal{"calibrate pt100 --low 100:500", "needs --low and --high"},
        Refusal{"calibrate pt100 --low 100 --high 119:600", "--low '100'"},
        Refusal{"poll --write", "poll: unknown option '--write'"},
        Refusal{"poll --format recipe", "--format recipe is for read-all only"},
        Refusal{"read-all --with-address", "--with-address needs --format recipe"},
        Refusal{"--station 1,2 read-all --format recipe", "--format recipe takes one station"},
        Refusal{"report r.jsonl --verify -o r.pdf", "give --output or --verify, not both"},
        Refusal{"calibrate pt100 --low 1:2 --high 3:4 --reference-due 2026-13-01", "is not a date"},
        Refusal{"calibrate pt100 --low 1:2 --high 3:4 --tolerance -1",
                "--tolerance '-1' is not a number from 0"}),
    refusalName);

// Help and version are outcomes of their own, not errors, and they win over faults elsewhere on
// the line.
TEST(CliOptions, HelpAndVersionAnswerWhateverElseIsOnTheLine)
{
    ParseOutcome o = parse(QStringLiteral("--help"));
    EXPECT_EQ(o.kind, ParseOutcome::Kind::Help);
    EXPECT_EQ(o.text, cli::programHelp());

    // The same help must come whether the option stands before or after the command, and even
    // after a bad value: "--count x" alone is refused, but with -h behind it the answer is the
    // help.
    for (const char* line : {"poll --help", "--help poll", "poll --count x -h"}) {
        o = parse(QString::fromUtf8(line));
        EXPECT_EQ(o.kind, ParseOutcome::Kind::Help) << line;
        EXPECT_TRUE(o.text.startsWith(QStringLiteral("Usage: tr58h61-cli [OPTIONS] poll"))) << line;
    }
    // A bare "calibrate" is refused as incomplete, yet it has help of its own, and so has its
    // pt100 form. The poll command is covered by the loop above.
    const std::pair<const char*, const char*> commands[] = {
        {"read", "read REG..."},
        {"write", "write REG VALUE"},
        {"read-all", "read-all"},
        {"voltage", "voltage REG..."},
        {"address", "address"},
        {"set-address", "set-address NEW"},
        {"scan", "scan [--from A]"},
        {"calibrate", "calibrate moisture"},
        {"calibrate pt100", "calibrate pt100"},
    };
    for (const auto& [command, usage] : commands) {
        o = parse(QString::fromUtf8(command) + QStringLiteral(" --help"));
        EXPECT_EQ(o.kind, ParseOutcome::Kind::Help) << command;
        EXPECT_TRUE(o.text.contains(QStringLiteral("tr58h61-cli [OPTIONS] ") + QString::fromUtf8(usage)))
            << command;
    }

    // -v is the version, as in the window's program and the simulator.
    for (const char* line : {"--version", "-v", "poll -v"}) {
        o = parse(QString::fromUtf8(line));
        EXPECT_EQ(o.kind, ParseOutcome::Kind::Version) << line;
        EXPECT_TRUE(o.text.startsWith(QStringLiteral("tr58h61-cli "))) << line;
    }

    // An error after a command points at that command's help.
    o = parse(QStringLiteral("scan --from x"));
    // The command is remembered even though its option failed, so the caller can name the right
    // help.
    EXPECT_EQ(o.helpCommand, QStringLiteral("scan"));
}

// Every option the program takes appears in the help the operator asks for: the program's for
// its own options, the command's for a command's.
TEST(CliOptions, HelpShowsEveryOption)
{
    // The option table drives the check, so a new entry is covered without a change here. An empty
    // command list marks an option of the whole program.
    for (const cli::OptionSpec& option : cli::optionTable()) {
        // The short form, when there is one, comes first with a comma, and the help must show
        // exactly that spelling. A null short name adds nothing.
        const QString name =
            (option.shortName ? QString::fromUtf8(option.shortName) + QStringLiteral(", ") : QString()) +
            QString::fromUtf8(option.name);
        if (option.commands.empty()) {
            EXPECT_TRUE(cli::programHelp().contains(QStringLiteral("  ") + name)) << option.name;
            continue;
        }
        // An option shared by several commands must appear in the help of each of them, not just
        // the first.
        for (const Command command : option.commands) {
            const ParseOutcome o = parse(cli::commandName(command) + QStringLiteral(" --help"));
            // The line break and two spaces require the option to begin a help line; a mention
            // inside a sentence does not count.
            EXPECT_TRUE(o.text.contains(QStringLiteral("\n  ") + name)) << option.name;
        }
    }
}

// The path is a macro that must be defined when this test is compiled. A file that cannot be
// opened gives an empty string and no error, so a caller has to notice that itself.
std::string manualText()
{
    std::ifstream file(TR58H61_CLI_MANUAL);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// "--port" as the manual writes it.
std::string roff(const char* option)
{
    // Each hyphen grows to two characters: "--port" has six and its escaped form eight. Positions
    // in the manual's text must therefore be worked out from the escaped length.
    std::string out;
    for (const char* p = option; *p; ++p)
        out += *p == '-' ? std::string("\\-") : std::string(1, *p);
    return out;
}

// One range of stations wherever an address is typed, Modbus's: the option and its list, the
// scan, the recipe, and what the help and the manual page say of them.
TEST(CliOptions, StationsAreModbusAddressesEverywhere)
{
    // The highest address is tried alone, as the end of a range and as the end of a scan, since
    // each is typed in a different place.
    for (const char* line : {"--station 247 poll", "--station 1-247 poll", "scan --to 247"}) {
        const ParseOutcome o = parse(QString::fromUtf8(line));
        EXPECT_EQ(o.kind, ParseOutcome::Kind::Run) << line << ": " << o.text.toStdString();
    }
    // This ties the typed 247 to the shared constant. If the constant moves, the literals in this
    // test and in the refusals must move with it.
    EXPECT_EQ(parse(QStringLiteral("--station 247 poll")).options.station, bus::kHighestStation);
    EXPECT_EQ(parse(QStringLiteral("scan")).options.to, bus::kHighestStation);
    const QString range = QStringLiteral("1 to %1").arg(bus::kHighestStation);
    EXPECT_TRUE(cli::programHelp().contains(QStringLiteral("address of the sensor, ") + range))
        << cli::programHelp().toStdString();
    // The comma after the range ends the number, so a longer number that merely starts with the
    // same digits would not match.
    EXPECT_NE(manualText().find("The sensor's address, " + range.toStdString() + ","), std::string::npos);
    // The recipe holds an address and nothing else, and the predicate accepts every number it is
    // asked about, so the address alone decides the outcome.
    const auto recipeWith = [](int address) {
        return bus::parseRecipe(QStringLiteral(R"({"address": %1})").arg(address).toUtf8(),
                                [](int) { return true; })
            .kind;
    };
    EXPECT_EQ(recipeWith(bus::kHighestStation), bus::RecipeOutcome::Kind::Ok);
    // One above the highest station is the first address that must be refused, so the pair of
    // checks pins the exact border.
    EXPECT_EQ(recipeWith(bus::kHighestStation + 1), bus::RecipeOutcome::Kind::BadAddress);
}

// The manual and the program take the same options: each option has an entry of its own (a
// tagged paragraph that names it, its short form and its value), and the manual names no option
// the program does not take.
TEST(CliOptions, ManualPageHoldsTheSameOptions)
{
    const std::string manual = manualText();
    // An empty text would let the last loop below pass without comparing anything.
    ASSERT_FALSE(manual.empty()) << TR58H61_CLI_MANUAL;
    std::vector<std::string> headings; // the line after each ".TP"
    for (std::size_t at = manual.find("\n.TP\n"); at != std::string::npos;
         at = manual.find("\n.TP\n", at + 1)) {
        // The marker "\n.TP\n" is five characters long, so the heading starts five past it and
        // runs to the next line break. If none follows, the length is huge and substr stops at the
        // end of the text.
        const std::size_t start = at + 5;
        headings.push_back(manual.substr(start, manual.find('\n', start) - start));
    }
    // The long names are collected during the first pass and serve the opposite check at the end,
    // from manual to program.
    std::set<std::string> known;
    for (const cli::OptionSpec& option : cli::optionTable()) {
        known.insert(option.name);
        // Only the first three characters of the value's name are compared. An option without a
        // value gives an empty string, which is found in any heading and so asks nothing.
        const std::string value =
            option.valueName ? std::string(option.valueName).substr(0, 3) : std::string();
        bool found = false;
        for (const std::string& heading : headings) {
            // The character behind the name decides whether it is whole: looking for "--to" in the
            // heading of "--tolerance" finds the start, but the "l" after it rejects the match.
            const std::size_t named = heading.find(roff(option.name));
            // The long name whole, not as the start of a longer one.
            const bool whole =
                named != std::string::npos &&
                (named + roff(option.name).size() == heading.size() ||
                 !std::isalnum(static_cast<unsigned char>(heading[named + roff(option.name).size()])));
            // One heading has to satisfy all three conditions; a name in one entry and its short
            // form in another do not add up. The short form must be followed by a space and a
            // quote.
            if (whole &&
                (!option.shortName || heading.find(roff(option.shortName) + " \"") != std::string::npos) &&
                heading.find(value) != std::string::npos)
                found = true;
        }
        EXPECT_TRUE(found) << option.name << ": no entry in the manual page";
    }
    // An inner hyphen is written "\\-" too: "\\-\\-drop\\-after".
    static const QRegularExpression mentioned(QStringLiteral(R"(\\-\\-([a-z][a-z0-9]*(?:\\-[a-z0-9]+)*))"));
    auto matches = mentioned.globalMatch(QString::fromStdString(manual));
    // This pass reads the entire manual, running text included, so a long option mentioned in a
    // sentence must exist too.
    while (matches.hasNext()) {
        // The capture leaves out the two leading hyphens and still holds escaped inner ones:
        // "drop\-after" becomes "drop-after", and the "--" is put back in front to match the names
        // in the set.
        const std::string option =
            "--" +
            matches.next().captured(1).replace(QStringLiteral("\\-"), QStringLiteral("-")).toStdString();
        EXPECT_EQ(known.count(option), 1u) << option << " is in the manual page but not taken by the program";
    }
}

} // namespace
