// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's command line: what each invocation does, and that --help, --version and a usage
// error need no display (the real program is run with no display to connect to).

#include "core/port/command_line.h"
#include "programs.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

// Checks the tool's command line at two levels. The parameterised test starts the real program as
// a child process and compares its exit status and both output streams with a row of the table;
// its rows cover only invocations that print something and end. Command lines that go on to open
// the window are passed to port::parseToolCommandLine inside the test process, and the fields of
// its result are compared, so no window appears. The help text is also parsed in process, to check
// its content and line breaks.
struct Invocation
{
    const char* name;
    QStringList arguments;
    int status;
    const char* stdoutHas; // empty: standard output stays empty
    const char* stderrHas; // empty: standard error stays empty
};

class ToolWithoutDisplay : public testing::TestWithParam<Invocation>
{
};

TEST_P(ToolWithoutDisplay, PrintsAndExits)
{
    const Invocation& c = GetParam();
    ProgramOptions options;
    // Qt's X11 and Wayland plugins find their display server through these two variables. Both
    // have to go, or the child could connect to the desktop the tests run on.
    options.environment.remove(QStringLiteral("DISPLAY"));
    options.environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Were the window system touched, xcb without a display would abort the program.
    options.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const ProgramRun tool = runProgram(QStringLiteral(TR58H61_TOOL), c.arguments, options);
    // Stops here if the run did not finish, as its status and output would then mean nothing.
    ASSERT_TRUE(tool.finished);
    const QString out = QString::fromLocal8Bit(tool.out);
    const QString err = QString::fromLocal8Bit(tool.err);
    // Checked apart from the status, so that an abort is reported as a crash and not just as a
    // wrong number.
    EXPECT_FALSE(tool.crashed);
    EXPECT_EQ(tool.exitCode, c.status) << err.toStdString();
    // An empty expectation needs its own branch: every string contains the empty string, so
    // contains() would pass whatever was printed. The first character tells the cases apart, being
    // the terminating zero for "".
    if (*c.stdoutHas)
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.stdoutHas))) << out.toStdString();
    else
        EXPECT_TRUE(out.isEmpty()) << out.toStdString();
    if (*c.stderrHas)
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.stderrHas))) << err.toStdString();
    else
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
}

// For the in-process help test; the table rows repeat the text because their fields are plain char
// pointers.
const QString kUsage = QStringLiteral("Usage: tr58h61-tool [options]");

// Every row that succeeds writes only to standard output, and every usage error ends with status 2
// and writes only to standard error. An unknown option wins over --help, as "unknownWithHelp"
// shows. The row names become part of the test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Invocations, ToolWithoutDisplay,
    testing::Values(
        Invocation{"help", {"--help"}, 0, "Usage: tr58h61-tool [options]", ""},
        Invocation{"shortHelp", {"-h"}, 0, "--simulate", ""},
        Invocation{"helpBeforeOthers", {"--simulate", "--help"}, 0, "--version", ""},
        Invocation{"version", {"--version"}, 0, "tr58h61-tool " TR58H61_VERSION "\n", ""},
        Invocation{"shortVersion", {"-v"}, 0, "tr58h61-tool " TR58H61_VERSION, ""},
        Invocation{"unknownOption", {"--bogus"}, 2, "", "Unknown option 'bogus'"},
        Invocation{"unknownShortOption", {"-x"}, 2, "", "Usage: tr58h61-tool [options]"},
        Invocation{"unknownWithHelp", {"--help", "--simulte"}, 2, "", "Unknown option 'simulte'"},
        Invocation{"argument", {"comm.set"}, 2, "", "Unexpected argument 'comm.set'"},
        Invocation{"qtOptionWithoutValue", {"-platform"}, 2, "", "Missing value after '-platform'"},
        Invocation{"unknownLanguage", {"--language", "fr"}, 2, "", "Unknown language 'fr': zh or en."},
        Invocation{"languageWithoutValue", {"--language"}, 2, "", "Missing value after '--language'"},
        Invocation{"logWithoutFile", {"--log"}, 2, "", "Missing value after '--log'"},
        Invocation{
            "tcpWithoutPort", {"--tcp", "station.local"}, 2, "", "--tcp 'station.local' is not HOST:PORT"},
        Invocation{"tcpPortTooHigh", {"--tcp", "10.0.0.5:65536"}, 2, "", "with a port from 1 to 65535"},
        Invocation{
            "tcpShellWords", {"--tcp", "x;reboot:4001"}, 2, "", "--tcp 'x;reboot:4001' is not HOST:PORT"},
        Invocation{"tcpAndSimulate",
                   {"--tcp", "127.0.0.1:4001", "--simulate"},
                   2,
                   "",
                   "--tcp and --simulate exclude each other."}),
    [](const testing::TestParamInfo<Invocation>& info) { return std::string(info.param.name); });

TEST(ToolCommandLine, OpensTheWindowWithOrWithoutTheSimulator)
{
    struct Case
    {
        // The fields are filled by position. A row may stop early and take the defaults for the
        // rest, but one that sets a late field must fill those before it, hence the {} for logFile
        // in the --assistant rows.
        QStringList arguments;
        bool simulate;
        bool wander = false;
        bool trend = false;
        QString logFile = {};
        bool assistant = false;
    };
    // Long options also work with a single dash, as "-simulate" shows. The value of a Qt option,
    // such as "offscreen", must not be taken for an unexpected argument.
    const Case cases[] = {
        {{}, false},
        {{"--simulate"}, true},
        {{"-simulate"}, true},
        // Qt's own options stay usable; the GUI application reads them later.
        {{"-platform", "offscreen", "--simulate"}, true},
        {{"--style=Fusion"}, false},
        {{"-reverse", "-qwindowgeometry", "800x600+0+0"}, false},
        {{"--simulate", "--wander", "--trend", "--log", "run.csv"}, true, true, true, "run.csv"},
        {{"--log=/tmp/a b.jsonl"}, false, false, false, "/tmp/a b.jsonl"},
        {{"--trend"}, false, false, true},
        // The calibration assistant over the window as it starts, with or without the simulator.
        {{"--assistant"}, false, false, false, {}, true},
        {{"--simulate", "--assistant"}, true, false, false, {}, true},
    };
    for (const Case& c : cases) {
        // The program's name goes first, as in argv; the options follow it.
        const port::ToolCommandLine line =
            port::parseToolCommandLine(QStringList{"tr58h61-tool"} + c.arguments);
        // Labels a failure with its row, since all rows share one test. The checks are EXPECTs, so
        // one bad row does not hide the next.
        const std::string shown = c.arguments.join(' ').toStdString();
        EXPECT_FALSE(line.exit) << shown << ": " << line.errors.toStdString();
        EXPECT_EQ(line.simulate, c.simulate) << shown;
        EXPECT_EQ(line.wander, c.wander) << shown;
        EXPECT_EQ(line.trend, c.trend) << shown;
        EXPECT_EQ(line.logFile, c.logFile) << shown;
        EXPECT_EQ(line.assistant, c.assistant) << shown;
        // A command line that opens the window leaves nothing to print on either stream.
        EXPECT_TRUE(line.output.isEmpty() && line.errors.isEmpty()) << shown;
    }
}

TEST(ToolCommandLine, HelpNamesEveryOptionButQtsOwn)
{
    const port::ToolCommandLine line = port::parseToolCommandLine({"tr58h61-tool", "--help"});
    for (const char* option : {"-h, --help", "-v, --version", "--simulate", "--language <LANGUAGE>",
                               "--wander", "--trend", "--log <FILE>", "--assistant", "--tcp <HOST:PORT>"})
        EXPECT_TRUE(line.output.contains(QString::fromLatin1(option))) << option;
    EXPECT_TRUE(line.output.startsWith(kUsage));
    // This searches the whole help text, so no option's description may use the word in lower case
    // either.
    EXPECT_FALSE(line.output.contains(QStringLiteral("platform")));
}

// Each option's text breaks only where the next word would not fit a terminal of 80 columns, never
// in mid-sentence.
TEST(ToolCommandLine, HelpBreaksItsLinesOnlyAtTheWidth)
{
    const QStringList lines =
        port::parseToolCommandLine({"tr58h61-tool", "--help"}).output.split(QLatin1Char('\n'));
    // Has to match the indent of the help's continuation lines, since only a line starting with
    // these 25 spaces reaches the check on early breaks.
    const QString continuation(25, QLatin1Char(' '));
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 80) << lines[i].toStdString();
        if (i + 1 == lines.size() || !lines[i + 1].startsWith(continuation))
            continue;
        // The first word after the indent is the one that was pushed to the next line.
        const QString nextWord = lines[i + 1].trimmed().section(QLatin1Char(' '), 0, 0);
        // The 1 is the space that would join the word to the line. After 70 characters, a word of
        // 8 gives 79 and fails, as it still had room; a word of 9 gives 80 and the break is right.
        EXPECT_GT(lines[i].size() + 1 + nextWord.size(), 79) << "broken early: " << lines[i].toStdString();
    }
}

} // namespace

TEST(ToolCommandLine, ANetworkLineForOneRun)
{
    struct Case
    {
        QStringList arguments;
        // Stays empty without --tcp, so that no network line was asked for can be told from a line
        // that was given.
        std::optional<port::HostPort> line;
    };
    // The brackets around an IPv6 address belong to the written form only: "[::1]:502" gives host
    // "::1" and port 502.
    const Case cases[] = {
        {{}, std::nullopt},
        {{"--tcp", "127.0.0.1:4001"}, port::HostPort{QStringLiteral("127.0.0.1"), 4001}},
        {{"--tcp=[::1]:502", "--trend"}, port::HostPort{QStringLiteral("::1"), 502}},
        {{"-tcp", "station-3.farm:1"}, port::HostPort{QStringLiteral("station-3.farm"), 1}},
    };
    for (const Case& c : cases) {
        const port::ToolCommandLine line =
            port::parseToolCommandLine(QStringList{"tr58h61-tool"} + c.arguments);
        const std::string shown = c.arguments.join(' ').toStdString();
        EXPECT_FALSE(line.exit) << shown << ": " << line.errors.toStdString();
        EXPECT_EQ(line.tcp, c.line) << shown;
    }
}

TEST(ToolCommandLine, LanguageForOneRun)
{
    struct Case
    {
        QStringList arguments;
        // Empty when the option is absent: the parser reports that no language was asked for
        // instead of choosing a default.
        std::optional<text::Language> language;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{"--language", "en"}, text::Language::English},
        {{"--language=zh"}, text::Language::Chinese},
        {{"-language", "en", "--simulate"}, text::Language::English},
    };
    for (const Case& c : cases) {
        const port::ToolCommandLine line =
            port::parseToolCommandLine(QStringList{"tr58h61-tool"} + c.arguments);
        const std::string shown = c.arguments.join(' ').toStdString();
        EXPECT_FALSE(line.exit) << shown << ": " << line.errors.toStdString();
        EXPECT_EQ(line.language, c.language) << shown;
    }
}
