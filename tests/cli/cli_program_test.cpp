// SPDX-License-Identifier: GPL-3.0-or-later
// tr58h61-cli end to end, as a script meets it: the program against the simulator program on a
// pseudo-terminal, through a TCP bridge, and against pymodbus's RTU slave; every command, every
// exit status, Ctrl+C, the progress line and the calibration record.

#include "cli_processes.h"
#include "qt_printers.h"
#include "record_lines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs the built program as a child process and judges it by exit status, standard output and
// standard error. A fixture brings up a device to talk to, its cli() puts the device path in front
// of a command, and runCli() waits for the end and splits the line statistics off standard error.
// Commands within one test share the device's registers, so a read checks the write before it and
// the order of the steps matters. Tests that must act while the program runs, or give it a
// terminal, start it with startOnTerminal() or a QProcess instead. The TCP tests put a socat
// bridge or a local server between program and test.
extern char** environ;

using clitest::application;
using clitest::CliRun;
using clitest::finishedRuns;
using clitest::recordLines;
using clitest::runCli;
using clitest::SimProgram;

namespace {

// The simulator at 24 % and 18.5 degrees reports registers 0 and 1 as 400 and 248: the window
// shows them as "40.0" and "24.8".
const QStringList kSimWorld{QStringLiteral("--moisture"), QStringLiteral("24"),
                            QStringLiteral("--temperature"), QStringLiteral("18.5")};
// Carries no anchors of its own: the callers put it after ^ at the start of a row, or between ^
// and $ for a whole JSON value. It wants exactly three decimals of a second and a closing Z.
const QString kTimePattern = QStringLiteral("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z");

// Splits at spaces and knows no quoting, so "poll --count 3" becomes three arguments and a run of
// spaces makes no empty one. An argument that may itself hold a space, such as a path in a
// temporary directory, has to be passed as a list instead.
QStringList args(const char* line)
{
    return QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// GoogleTest builds a new fixture object for each test, so each test meets a simulator of its own
// with its starting registers. A write or a changed address in one test is therefore not seen by
// the next.
class CliAgainstSim : public ::testing::Test
{
protected:
    // QProcess needs the application object, so it is made before the first fixture. It is a
    // function's static: further calls from other suites return the same object.
    static void SetUpTestSuite() { application(); }

    // SetUp() calls this with the default world, and a test may call it again to get a simulator
    // with other arguments. When the assertion fails inside SetUp(), GoogleTest skips the test's
    // body, so no command runs against an empty device path.
    void start(QStringList simArguments = kSimWorld)
    {
        // On a second call the new simulator is up before the assignment destroys the old one. The
        // device path may differ afterwards, which is why cli() asks for it on each run and keeps
        // no copy.
        m_sim = std::make_unique<SimProgram>(simArguments);
        ASSERT_TRUE(m_sim->ok()) << "the simulator program did not start";
    }
    void SetUp() override { start(); }

    // The device option goes before the command, so the arguments may begin with further global
    // options such as --station. Each call is a process of its own that opens the device anew;
    // what carries over between calls is the simulator's state.
    CliRun cli(const QStringList& arguments)
    {
        return runCli(QStringList{QStringLiteral("--device"), m_sim->device()} + arguments);
    }
    CliRun cli(const char* line) { return cli(args(line)); }

    // Held by pointer so that start() can replace the running simulator; it goes with the fixture
    // at the test's end.
    std::unique_ptr<SimProgram> m_sim;
};

TEST_F(CliAgainstSim, PollShowsTheWindowsTextsInEachFormat)
{
    CliRun run = cli("poll");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + kTimePattern +
                                   QString::fromUtf8("  station 1  moisture 40.0 %  temperature 24.8 ℃\n$"))
                    .match(run.out)
                    .hasMatch())
        << run.out.toStdString();
    // The messages are standard error with the statistics block cut out by runCli(), so empty here
    // means that nothing else was said. Comparing err itself would fail on the statistics.
    EXPECT_TRUE(run.messages.isEmpty()) << run.err.toStdString();

    run = cli("poll --count 3 --interval 0 --format csv");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.lines();
    // One header and three rows make four lines. This has to be an assertion that stops the test,
    // as the lines are indexed below.
    ASSERT_EQ(lines.size(), 4) << run.out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("time,station,moisture,temperature"));
    for (int k = 1; k < 4; ++k)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + kTimePattern + QStringLiteral(",1,40.0,24.8$"))
                        .match(lines[k])
                        .hasMatch())
            << lines[k].toStdString();
    EXPECT_TRUE(run.messages.isEmpty()) << "no progress line when standard error is no terminal";

    run = cli("poll --count 2 --interval 10 --format json");
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines().size(), 2);
    for (const QString& line : run.lines()) {
        // The type of each value is checked along with its content: toInt() gives 0 for a JSON
        // string and toString() gives an empty text for a JSON number. The station must thus be a
        // number, and the readings must be strings that keep their trailing zero, "40.0" and not
        // 40.
        const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
        EXPECT_EQ(object.value(QStringLiteral("station")).toInt(), 1);
        EXPECT_EQ(object.value(QStringLiteral("moisture")).toString(), QStringLiteral("40.0"));
        EXPECT_EQ(object.value(QStringLiteral("temperature")).toString(), QStringLiteral("24.8"));
        // QJsonObject sorts its keys, so the order of the columns can be seen only in the line's
        // text, not in the parsed object.
        EXPECT_TRUE(line.startsWith(QStringLiteral("{\"time\":\""))) << "columns in their order";
    }

    // InfluxDB's line protocol, for Telegraf's execd input: the time in ns, or in ms when asked.
    const QString tags =
        QStringLiteral("tr58h61,station=%1,line=%2,address=1 ")
            .arg(QSysInfo::machineHostName(), m_sim->device().replace(QLatin1Char(' '), "\\ "));
    // A present-day Unix time has ten digits in seconds, hence 13 in milliseconds and 19 in
    // nanoseconds. The readings are numbers in this format, so register value 400 appears as 40
    // without its zero. The tags are escaped for the pattern because a host name or a device path
    // may hold characters that mean something in a regular expression.
    for (const auto& [command, digits] :
         {std::pair{"poll --count 2 --interval 10 --format influx", 19},
          std::pair{"poll --count 2 --interval 10 --format influx --precision ms", 13}}) {
        run = cli(command);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        ASSERT_EQ(run.lines().size(), 2) << run.out.toStdString();
        for (const QString& line : run.lines())
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1moisture=40,temperature=24.8 \\d{%2}$")
                                               .arg(QRegularExpression::escape(tags))
                                               .arg(digits))
                            .match(line)
                            .hasMatch())
                << line.toStdString();
    }
    run = cli("read 2 --format influx");
    EXPECT_EQ(run.exitCode, 2) << "the line protocol is for readings";
}

TEST_F(CliAgainstSim, PortNumbersMapToDevicesAsTheWindowsComDoes)
{
    // cleanEnvironment() drops TR58H61_COM1 to TR58H61_COM16, so a mapping set on the machine that
    // runs the tests cannot leak in. The run goes through runCli() directly, as cli() would add a
    // --device of its own.
    QProcessEnvironment env = clitest::cleanEnvironment();
    env.insert(QStringLiteral("TR58H61_COM1"), m_sim->device());
    const CliRun run = runCli(args("--port 1 poll --count 3 --format csv"), env);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.lines().size(), 4);
    EXPECT_TRUE(run.lines()[3].endsWith(QStringLiteral(",1,40.0,24.8")));
}

TEST_F(CliAgainstSim, ReadsParametersInTheWindowsUnits)
{
    // The decimals belong to the register, not to the raw number: 1000 reads as 1.000 in register
    // 2 and as 100.0 in register 21. For register 4, 65535 - 65536 = -1, which with three decimals
    // is -0.001.
    CliRun run = cli("read 2 3 4 11 16 21 22 23 --format csv");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The design configuration, shown as the read-all shows it (65535 in 4 is -0.001), with the
    // register's own value beside it.
    EXPECT_EQ(run.out,
              QStringLiteral("register,value,raw\n2,1.000,1000\n3,0.000,0\n4,-0.001,65535\n11,168,168\n"
                             "16,0.0,0\n21,100.0,1000\n22,19617,19617\n23,8688,8688\n"));

    run = cli("read-all --format csv");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.lines();
    // A header and the registers 2 to 21 make 21 lines. Line k therefore holds register k + 1, as
    // in lines[10] for register 11.
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines[0], QStringLiteral("register,value,raw"));
    EXPECT_EQ(lines[1], QStringLiteral("2,1.000,1000"));
    EXPECT_EQ(lines[3], QStringLiteral("4,-0.001,65535")) << "the read-all's sign rule";
    EXPECT_EQ(lines[10], QStringLiteral("11,168,168"));
    EXPECT_EQ(lines[11], QStringLiteral("12,268,268"));
    EXPECT_EQ(lines[19], QStringLiteral("20,93.4,934"));
    EXPECT_EQ(lines[20], QStringLiteral("21,100.0,1000"));
    // One number for one register: each register reads alike in both commands.
    QStringList registers;
    for (int reg = 2; reg <= 21; ++reg)
        registers << QString::number(reg);
    EXPECT_EQ(cli(QStringList{QStringLiteral("read")} + registers +
                  QStringList{QStringLiteral("--format"), QStringLiteral("csv")})
                  .lines(),
              lines);

    run = cli("voltage 24 27 28 29");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The simulated voltages are not pinned to numbers here; the pattern holds the order of the
    // registers as asked for and one whole number on each line.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^register 24: \\d+\nregister 27: \\d+\nregister 28: \\d+\n"
                                                  "register 29: \\d+\n$"))
                    .match(run.out)
                    .hasMatch())
        << run.out.toStdString();
}

TEST_F(CliAgainstSim, WriteScalesAsTheWindowAndReadsBack)
{
    CliRun run = cli("write 17 25.5 --format csv");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The value column repeats what was typed, written is the register's number (25.5 * 10 = 255),
    // and read is the register read again and scaled back to 25.5.
    EXPECT_EQ(run.out, QStringLiteral("register,value,written,read\n17,25.5,255,25.5\n"));
    EXPECT_EQ(cli("read 17 --format csv").out, QStringLiteral("register,value,raw\n17,25.5,255\n"));

    // A negative offset travels as the value plus 65536; the single read shows the register.
    run = cli("write 23 -124 --format json");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // -124 + 65536 = 65412. Comparing the whole text also pins the order of the keys and their
    // types: register and written are numbers, value and read are strings.
    EXPECT_EQ(run.out,
              QStringLiteral("{\"register\":23,\"value\":\"-124\",\"written\":65412,\"read\":\"65412\"}\n"));

    // The window's range, checked before anything is sent.
    // The message says the real range: below -35535 after scaling nothing is written.
    struct Refused
    {
        const char* line;
        const char* range;
    };
    // The bounds are of two kinds. The upper one applies to the number as typed, so 70000 is
    // refused for register 7. The lower one applies after scaling: -36 in register 2 becomes
    // -36000, below -35535, although -36 itself is a small number. The range in the message is
    // given in the register's own unit, which turns -35535 into -35.535 there.
    for (const Refused& r :
         {Refused{"write 7 70000", "register 7 takes values from -35535 to 65535"},
          Refused{"write 7 abc", "register 7 takes values from -35535 to 65535"},
          Refused{"write 7 -65536", "register 7 takes values from -35535 to 65535"},
          Refused{"write 7 -40000", "register 7 takes values from -35535 to 65535"},
          Refused{"write 2 -36",
                  "register 2 takes values from -35.535 to 65535, and writes those above 65.535 as "
                  "65.535"}}) {
        run = cli(r.line);
        EXPECT_EQ(run.exitCode, 2) << r.line;
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(QStringLiteral("The value you entered is not valid!")))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(r.range))) << run.err.toStdString();
    }
    // Above the register's largest value once scaled, the value goes out clamped: written and
    // read back, and said so in the message and the status.
    for (const char* clamped : {"write 3 30001", "write 17 6553.6", "write 17 7000"}) {
        // These numbers pass the check on what was typed but not the register's size. 6553.6 * 10
        // = 65536 is just one too large, 7000 * 10 = 70000, and 30001 in register 3 is scaled by
        // 1000. Status 7 keeps this case apart from a refusal (2), where nothing is sent, and from
        // a plain success (0).
        run = cli(clamped);
        EXPECT_EQ(run.exitCode, 7) << clamped;
        EXPECT_TRUE(run.err.contains(QStringLiteral("the largest value"))) << run.err.toStdString();
    }
    // This read must stay ahead of the loop below, which writes 65.535 to register 3 itself; after
    // it the read would no longer prove that the clamped write arrived. The same raw 65535 that
    // register 4 shows as -0.001 is shown unsigned for this register.
    EXPECT_EQ(cli("read 3 --format csv").out, QStringLiteral("register,value,raw\n3,65.535,65535\n"));
    for (const char* largest : {"write 3 65.535", "write 7 65535"})
        EXPECT_EQ(cli(largest).exitCode, 0) << largest << ": the largest value itself is no clamp";

    // The help says the same range.
    run = cli("write --help");
    EXPECT_TRUE(run.out.contains(QStringLiteral("no lower than -35535"))) << run.out.toStdString();
}

TEST_F(CliAgainstSim, SpeaksChineseUnderAChineseLocaleAndEnglishOtherwise)
{
    struct Terminal
    {
        const char* lang;
        const char* refusal;    // what `write 7 abc` says
        const char* cannotOpen; // what a device that is not there says
        const char* usage;      // the help's first word
        const char* noAnswer;   // what a station that does not answer says
    };
    const char* const english = "The value you entered is not valid!";
    const char* const chinese = "你输入的值有误!";
    // Two locales with language zh expect the same Chinese texts, zh_TW included. C, en_US and
    // de_DE all expect English, so a language without a translation falls back to it.
    for (const Terminal& t :
         {Terminal{"C", english, "cannot open /nonexistent/tty",
                   "Usage:", "no answer from station 9 to the poll"},
          Terminal{"en_US.UTF-8", english, "cannot open /nonexistent/tty",
                   "Usage:", "no answer from station 9 to the poll"},
          Terminal{"de_DE.UTF-8", english, "cannot open /nonexistent/tty",
                   "Usage:", "no answer from station 9 to the poll"},
          Terminal{"zh_CN.UTF-8", chinese, "无法打开/nonexistent/tty", "用法：", "站9对查询没有应答"},
          Terminal{"zh_TW.UTF-8", chinese, "无法打开/nonexistent/tty", "用法：", "站9对查询没有应答"}}) {
        QProcessEnvironment env = clitest::cleanEnvironment();
        // LC_ALL and LC_MESSAGES outrank LANG, and LANGUAGE can override the choice of
        // translation. If the tester's own values stayed in place, LANG as set below would not
        // decide the language.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(t.lang));
        const QStringList device{QStringLiteral("--device"), m_sim->device()};
        CliRun run = runCli(device + args("write 7 abc"), env);
        // The exit status, the keys and the values never change with the language.
        EXPECT_EQ(run.exitCode, 2) << t.lang;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(t.refusal)))
            << t.lang << ": " << run.err.toStdString();
        run = runCli(device + args("address --format csv"), env);
        EXPECT_EQ(run.exitCode, 0) << t.lang;
        EXPECT_EQ(run.out, QStringLiteral("address\n1\n")) << t.lang;
        run = runCli(args("--device /nonexistent/tty poll"), env);
        EXPECT_EQ(run.exitCode, 4) << t.lang;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(t.cannotOpen)))
            << t.lang << ": " << run.err.toStdString();
        // One attempt of 100 ms is enough to see a silent station, and it keeps the loop over the
        // locales short.
        run = runCli(device + args("--station 9 --retries 0 --timeout 100 poll"), env);
        EXPECT_EQ(run.exitCode, 1) << t.lang;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(t.noAnswer)))
            << t.lang << ": " << run.err.toStdString();
        // The help in the language, its options and values as they are.
        run = runCli(args("--help"), env);
        EXPECT_EQ(run.exitCode, 0) << t.lang;
        EXPECT_TRUE(run.out.startsWith(QString::fromUtf8(t.usage)))
            << t.lang << ": " << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("tr58h61-cli [OPTIONS] COMMAND [ARGS]\n"))) << t.lang;
        for (const char* option : {"--port N", "--station ADDR", "--format FORMAT", "write REG VALUE"})
            EXPECT_TRUE(run.out.contains(QString::fromLatin1(option))) << t.lang << ": " << option;
    }
}

// Every refusal of the arguments is in the user's language, whichever option or value is wrong.
TEST(CliArguments, AreRefusedInTheUsersLanguage)
{
    application();
    // Looks for one character in the block of the CJK unified ideographs. Full-width punctuation
    // lies outside that range, so a message with nothing but a Chinese colon would not count as
    // Chinese.
    auto hasChinese = [](const QString& text) {
        return std::any_of(text.begin(), text.end(),
                           [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
    };
    // Every line goes out together with a device that does not exist. Status 2 instead of 4 thus
    // shows that the arguments were refused before the device was opened. Since args() splits at
    // spaces, "--record= poll" passes an option with an empty value, followed by the command.
    for (const char* line :
         {"poll --station abc", "--station 0 poll", "--station 3-1 poll", "--timeout x poll",
          "--baud 1234 poll", "--tcp nope poll", "--format xml poll", "--retries x poll", "read", "read abc",
          "frobnicate", "poll --bogus", "--bogus", "write 3", "scan --from 9 --to 3",
          "calibrate moisture --points 1:2", "--language fr report x -o y", "--record= poll", "poll extra"}) {
        for (const char* lang : {"zh_CN.UTF-8", "C"}) {
            QProcessEnvironment env = clitest::cleanEnvironment();
            for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
                env.remove(QString::fromLatin1(name));
            env.insert(QStringLiteral("LANG"), QString::fromLatin1(lang));
            const CliRun run = runCli(args("--device /nonexistent/tty") + args(line), env);
            EXPECT_EQ(run.exitCode, 2) << line << ": " << run.err.toStdString();
            // Takes the text up to the first line break, which is the refusal itself. Later lines
            // of standard error do not count towards its language.
            const QString first = run.err.section(QLatin1Char('\n'), 0, 0);
            // The comparison works both ways: under zh_CN the line must hold Chinese characters,
            // under C it must hold none.
            EXPECT_EQ(hasChinese(first), lang[0] == 'z')
                << lang << ", " << line << ": " << first.toStdString();
        }
    }
}

TEST_F(CliAgainstSim, ChangesTheAddressAndConfirmsAtTheNewOne)
{
    CliRun run = cli("address --format csv");
    EXPECT_EQ(run.out, QStringLiteral("address\n1\n"));

    run = cli("set-address 5 --format csv");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The station column is the address the command was sent to, the address column the new one.
    EXPECT_EQ(run.out, QStringLiteral("station,address\n1,5\n"));
    EXPECT_EQ(cli("--station 5 poll").exitCode, 0);
    // The silence at address 1 matters as much as the answer at 5: it shows that the sensor moved
    // and does not answer at both.
    EXPECT_EQ(cli("--station 1 --retries 0 --timeout 100 poll").exitCode, 1);
    // No --station is given although the sensor now sits at 5, away from the 1 that poll uses by
    // default. The address command still finds it.
    EXPECT_EQ(cli("address").out, QStringLiteral("address 5\n"));

    // What the window refuses, refused before anything is sent; station 0 never written.
    run = cli("--station 5 set-address 36");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Enter a valid station address, from 1 to 35!")))
        << run.err.toStdString();
    run = cli("--station 5 set-address 0");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("from 1 to 35"))) << run.err.toStdString();
    EXPECT_EQ(cli("--station 0 set-address 3").exitCode, 2);
    // The address is still 5, so none of the three refused commands above changed it.
    EXPECT_EQ(cli("address").out, QStringLiteral("address 5\n"));
}

TEST_F(CliAgainstSim, ScanListsTheAddressesThatAnswer)
{
    // Replaces the simulator that SetUp() started with one at address 3. That leaves silent
    // addresses on both sides of it within the range 1 to 5.
    start(kSimWorld + QStringList{QStringLiteral("--address"), QStringLiteral("3")});
    CliRun run = cli("scan --from 1 --to 5 --format csv");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("station,moisture,temperature\n3,40.0,24.8\n"));
    EXPECT_TRUE(run.messages.isEmpty()) << "silent addresses are no error: " << run.err.toStdString();

    run = cli("scan --from 4 --to 6");
    // A scan in which nobody answers is status 1, as for a poll without an answer, while silent
    // addresses beside one that answers leave it at 0.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(run.messages, QStringLiteral("tr58h61-cli: scan: no sensor answered at addresses 4 to 6\n"));
}

TEST_F(CliAgainstSim, CalibratesAsTheWindowComputesAndRecordsEachRun)
{
    // No port is opened without --write.
    CliRun run = runCli(args("--device /nonexistent/tty calibrate moisture --points "
                             "0:0,21.7:168,34.2:268,40:322,93.4:384,100:394 --format csv"));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Six points give five registers, one for each section between neighbours: ten times the
    // change in moisture over the change in voltage. The first is 10 * 21.7 / 168 = 1.291667, the
    // second 10 * (34.2 - 21.7) / (268 - 168) = 1.25, the third 10 * 5.8 / 54 = 1.074074 and the
    // last 10 * 6.6 / 10 = 6.6.
    EXPECT_EQ(run.out, QStringLiteral("register,value\n2,1.291667\n3,1.25\n4,1.074074\n5,8.612904\n6,6.6\n"));

    // Points 3 and 4 both have 268 here, so the section between them would divide by 268 - 268 =
    // 0. The command refuses the points by number instead of computing.
    run = cli("calibrate moisture --points 0:0,21.7:168,34.2:268,40:268,93.4:384,100:394");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("points 3 and 4 have the same voltage")))
        << run.err.toStdString();

    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("certificates.jsonl"));
    run = cli(QStringList{QStringLiteral("calibrate"), QStringLiteral("pt100"), QStringLiteral("--low"),
                          QStringLiteral("100:800"), QStringLiteral("--high"), QStringLiteral("119.4:1770"),
                          QStringLiteral("--write"), QStringLiteral("--record"), record,
                          QStringLiteral("--format"), QStringLiteral("csv")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Both registers follow from the line through the two points. Its slope is (119.4 - 100) /
    // (1770 - 800) = 0.02, stored as 20000 millionths. Its start is 100 - 0.02 * 800 = 84, stored
    // as 8400 hundredths.
    EXPECT_EQ(run.out,
              QStringLiteral("register,value,written,read\n22,20000,20000,20000\n23,8400,8400,8400\n"));
    EXPECT_EQ(cli("read 22 23 --format csv").out,
              QStringLiteral("register,value,raw\n22,20000,20000\n23,8400,8400\n"));

    run = cli(QStringList{QStringLiteral("calibrate"), QStringLiteral("moisture"), QStringLiteral("--points"),
                          QStringLiteral("0:0,21.7:168,34.2:268,40:322,93.4:384,100:394"),
                          QStringLiteral("--write"), QStringLiteral("--record"), record});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.lines().size(), 5);
    // The computed factors are rounded to three decimals when written: 1.291667 becomes 1292 and
    // 6.6 becomes 6600. Reading the first and the last register covers both ends of the five.
    EXPECT_EQ(cli("read 2 6 --format csv").out,
              QStringLiteral("register,value,raw\n2,1.292,1292\n6,6.600,6600\n"));

    // Each run that writes: its start, each register as written, and the whole run at its end.
    const std::vector<QJsonObject> all = recordLines(record);
    std::vector<QString> events;
    for (const QJsonObject& line : all)
        events.push_back(line.value(QStringLiteral("event")).toString());
    // The Pt100 run writes two registers and so leaves 4 lines; the moisture run writes five and
    // leaves 7. The second run is appended to the same file, with the first one's lines kept.
    EXPECT_EQ(events, (std::vector<QString>{"started", "written", "written", "finished", "started", "written",
                                            "written", "written", "written", "written", "finished"}));
    ASSERT_EQ(all.size(), 11u);
    // The run value ties the lines of one run together: it is equal from start to finish and
    // differs for the next run in the same file.
    EXPECT_EQ(all[0].value(QStringLiteral("run")), all[3].value(QStringLiteral("run")));
    EXPECT_NE(all[0].value(QStringLiteral("run")), all[4].value(QStringLiteral("run")));
    EXPECT_EQ(all[1].value(QStringLiteral("register")).toInt(), 22);
    EXPECT_EQ(all[1].value(QStringLiteral("value")).toInt(), 20000);
    EXPECT_EQ(all[1].value(QStringLiteral("read")).toInt(), 20000);
    const std::vector<QJsonObject> lines = finishedRuns(record);
    ASSERT_EQ(lines.size(), 2u);
    const QJsonObject pt100 = lines[0];
    EXPECT_EQ(pt100.value(QStringLiteral("command")).toString(), QStringLiteral("calibrate pt100"));
    EXPECT_EQ(pt100.value(QStringLiteral("station")).toInt(), 1);
    EXPECT_EQ(pt100.value(QStringLiteral("status")).toString(), QStringLiteral("ok"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + kTimePattern + QStringLiteral("$"))
                    .match(pt100.value(QStringLiteral("time")).toString())
                    .hasMatch());
    // The keys appear in alphabetical order because QJsonObject sorts them, whatever their order
    // in the file. The typed "100:800" is split into resistance 100 and raw 800, and both stay
    // strings, as the operator entered them.
    EXPECT_EQ(QJsonDocument(pt100.value(QStringLiteral("points")).toArray()).toJson(QJsonDocument::Compact),
              QByteArray("[{\"point\":\"low\",\"raw\":\"800\",\"resistance\":\"100\"},"
                         "{\"point\":\"high\",\"raw\":\"1770\",\"resistance\":\"119.4\"}]"));
    EXPECT_EQ(
        QJsonDocument(pt100.value(QStringLiteral("read_back")).toArray()).toJson(QJsonDocument::Compact),
        QByteArray("[{\"register\":22,\"text\":\"20000\",\"value\":20000},"
                   "{\"register\":23,\"text\":\"8400\",\"value\":8400}]"));
    const QJsonObject moisture = lines[1];
    EXPECT_EQ(moisture.value(QStringLiteral("results")).toArray().size(), 5);
    EXPECT_EQ(moisture.value(QStringLiteral("written")).toArray().size(), 5);
    // What counts as written is the whole number sent to the register, 1292, not the computed
    // 1.291667.
    EXPECT_EQ(moisture.value(QStringLiteral("written"))
                  .toArray()[0]
                  .toObject()
                  .value(QStringLiteral("value"))
                  .toInt(),
              1292);
}

// The record keeps what the sensor held before each run, and the report shows one run of it:
// every point, as found beside as left, in the language asked for.
TEST_F(CliAgainstSim, RecordsTheValuesAsFoundAndReportsARun)
{
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("certificates.jsonl"));
    // Pins the values the sensor holds before any calibration. The first run's as_found below must
    // repeat these two numbers, so the test stops here if the simulator starts out differently.
    ASSERT_EQ(cli("read 22 23 --format csv").out,
              QStringLiteral("register,value,raw\n22,19617,19617\n23,8688,8688\n"));
    const QStringList calibrate{
        QStringLiteral("calibrate"), QStringLiteral("pt100"),    QStringLiteral("--low"),
        QStringLiteral("100:800"),   QStringLiteral("--high"),   QStringLiteral("119.4:1770"),
        QStringLiteral("--write"),   QStringLiteral("--record"), record};
    ASSERT_EQ(cli(calibrate).exitCode, 0);
    // replaceInStrings() changes the list it is called on, hence the copy of the constant list.
    // The high point's raw value becomes 1780, a number found only in the second run's points, by
    // which the reports below can be told apart.
    ASSERT_EQ(cli(QStringList(calibrate).replaceInStrings(QStringLiteral("119.4:1770"),
                                                          QStringLiteral("119.4:1780")))
                  .exitCode,
              0);

    const std::vector<QJsonObject> lines = finishedRuns(record);
    ASSERT_EQ(lines.size(), 2u);
    const QJsonObject first = lines[0];
    const QJsonObject second = lines[1];
    EXPECT_EQ(QJsonDocument(first.value(QStringLiteral("as_found")).toArray()).toJson(QJsonDocument::Compact),
              QByteArray("[{\"register\":22,\"text\":\"19617\",\"value\":19617},"
                         "{\"register\":23,\"text\":\"8688\",\"value\":8688}]"));
    // The second run found what the first one left.
    EXPECT_EQ(second.value(QStringLiteral("as_found"))
                  .toArray()[0]
                  .toObject()
                  .value(QStringLiteral("value"))
                  .toInt(),
              20000);
    EXPECT_EQ(second.value(QStringLiteral("outcome")).toString(), QStringLiteral("calibrated"));

    struct Case
    {
        QStringList arguments;
        std::vector<const char*> holds;
    };
    const QString html = dir.filePath(QStringLiteral("report.html"));
    // Session 1 must show the first run: 19617 and 8688 as found, 20000 and 8400 as left. The
    // second case names no session and gets the last run, recognised by its 1780, with the first
    // run's 20000 now among the values found. The language comes from the option, not from the
    // locale.
    const std::vector<Case> cases{
        {{QStringLiteral("--session"), QStringLiteral("1"), QStringLiteral("--language"),
          QStringLiteral("en")},
         {"Sensor calibration report", "As found", "As left", "Reading after calibration", "119.4", "1770",
          "19617", "8688", "20000", "8400", "Signature"}},
        {{QStringLiteral("--language"), QStringLiteral("zh")},
         {"传感器标定报告", "标定前", "标定后", "1780", "20000"}},
    };
    for (const Case& c : cases) {
        // The report needs the record alone, so no device is named. Both cases write to the same
        // HTML file, so it has to be read within the loop, before the next report replaces it.
        const CliRun run =
            runCli(QStringList{QStringLiteral("report"), record, QStringLiteral("-o"), html} + c.arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        QFile out(html);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(out.readAll());
        for (const char* expected : c.holds)
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
    // The record holds two finished runs, so 3 is the first number past the end. It is treated as
    // a wrong argument, with status 2.
    const CliRun missing = runCli({QStringLiteral("report"), record, QStringLiteral("--session"),
                                   QStringLiteral("3"), QStringLiteral("-o"), html});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("holds 2 session"))) << missing.err.toStdString();
}

TEST_F(CliAgainstSim, ExitStatusTellsWhatFailed)
{
    // No --retries is given, so the message also shows the default of three attempts, together
    // with the time-out from the command line.
    CliRun run = cli("--station 9 --timeout 50 poll");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("no answer from station 9 to the poll (3 attempts, time-out 50 ms)")))
        << run.err.toStdString();

    struct Usage
    {
        const char* line;
        const char* named;
    };
    // The message has to name the option or argument at fault and quote what was typed, and it has
    // to end by pointing to the help. Register 24 is refused by read, although the voltage command
    // accepts it.
    for (const Usage& u : {Usage{"poll --frobnicate", "poll: unknown option '--frobnicate'"},
                           Usage{"poll --count many", "--count 'many'"}, Usage{"read 24", "REG '24'"},
                           Usage{"--station x poll", "--station 'x'"}}) {
        run = cli(u.line);
        EXPECT_EQ(run.exitCode, 2) << u.line;
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("tr58h61-cli: "))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(u.named))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("--help'."))) << run.err.toStdString();
    }

    // A name of its own: the serial library locks a device by its name alone.
    const QString missing =
        QStringLiteral("/nonexistent/ttyT58cli%1").arg(QCoreApplication::applicationPid());
    run = runCli(QStringList{QStringLiteral("--device"), missing, QStringLiteral("poll")});
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_TRUE(run.err.contains(QStringLiteral("cannot open ") + missing +
                                 QStringLiteral(": No such file or directory")))
        << run.err.toStdString();
    // A path was typed: the hint is about the path, not about the port's environment variable.
    EXPECT_TRUE(run.err.contains(QStringLiteral("check the path"))) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("TR58H61_COM"))) << run.err.toStdString();

    // The same missing device, now reached through a port number. The message must name both the
    // port and the path behind it, and the hint must point to the variable, as that is where the
    // path came from.
    QProcessEnvironment env = clitest::cleanEnvironment();
    env.insert(QStringLiteral("TR58H61_COM9"), missing);
    run = runCli(args("--port 9 read-all"), env);
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("cannot open COM9: ") + missing + QStringLiteral(": No such file")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("TR58H61_COM<n>"))) << run.err.toStdString();
}

// A device named with a slash is a path from the working directory, as the shell takes it; only a
// bare name is looked up under /dev.
TEST_F(CliAgainstSim, DeviceWithASlashIsAPathFromTheWorkingDirectory)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("pty")));
    // A link named pty/x inside the temporary directory leads to the simulator's terminal, so the
    // relative name works from that directory and from nowhere else.
    ASSERT_TRUE(QFile::link(m_sim->device(), dir.filePath(QStringLiteral("pty/x"))));
    // runCli() has no parameter for a working directory, so the program is started by hand, with
    // the same cleaned environment.
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.setProcessEnvironment(clitest::cleanEnvironment());
    process.start(QStringLiteral(TR58H61_CLI_PROGRAM),
                  {QStringLiteral("--device"), QStringLiteral("pty/x"), QStringLiteral("poll")});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    // The same arguments from the test program's own working directory, where there is no pty/x.
    // Status 4 says that the device could not be opened.
    const CliRun run = runCli({QStringLiteral("--device"), QStringLiteral("pty/x"), QStringLiteral("poll")});
    EXPECT_EQ(run.exitCode, 4) << "no /dev/pty/x is tried from elsewhere";
    EXPECT_FALSE(run.err.contains(QStringLiteral("/dev/pty/x"))) << run.err.toStdString();
}

TEST_F(CliAgainstSim, VerboseShowsEveryFrameAsTheWindowDoes)
{
    const CliRun run = cli("--verbose poll --format csv");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines().size(), 2) << "the frames stay out of the data";
    // The window's echo of the sent frame, and its dump of the answer.
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("-> 01 03 00 00 00 02 C4 0B \n<- 01 03 04 01 90 00 F8 ")))
        << run.err.toStdString();
}

TEST(CliProgram, HelpAndVersion)
{
    application();
    CliRun run = runCli(args("--help"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Usage: tr58h61-cli [OPTIONS] COMMAND [ARGS]")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("Exit status:")));
    run = runCli(args("scan --help"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Usage: tr58h61-cli [OPTIONS] scan")));
    run = runCli(args("--version"));
    EXPECT_EQ(run.exitCode, 0);
    // Asks for a major and a minor number without fixing them, so a new release does not break the
    // test.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^tr58h61-cli \\d+\\.\\d+")).match(run.out).hasMatch());
}

// -v is the version in each of the programs, as QCommandLineParser makes it in the window's.
TEST(CliProgram, ShortVOptionIsTheVersionInEveryProgram)
{
    application();
    // The first of each pair is the path to start, the second the name with which the program must
    // begin its version line.
    const std::pair<const char*, const char*> programs[] = {{TR58H61_CLI_PROGRAM, "tr58h61-cli"},
                                                            {TR58H61_SIM_PROGRAM, "tr58h61-sim"}};
    for (const auto& [path, name] : programs) {
        for (const char* option : {"-v", "--version"}) {
            QProcess p;
            p.start(QString::fromUtf8(path), {QString::fromUtf8(option)});
            ASSERT_TRUE(p.waitForFinished(10000)) << name;
            EXPECT_EQ(p.exitCode(), 0) << name << " " << option;
            const QString out = QString::fromUtf8(p.readAllStandardOutput());
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1 \\d+\\.\\d+").arg(QString::fromUtf8(name)))
                            .match(out)
                            .hasMatch())
                << name << " " << option << ": " << out.toStdString();
        }
    }
}

// A program with its standard error on a pseudo-terminal, as in a terminal window.
struct OnTerminal
{
    // Stays -1 when any step of startOnTerminal() fails, so callers test for a value above 0
    // before they use the descriptors.
    pid_t pid = -1;
    int terminal = -1; // the far end, where the program's standard error is read
    int out = -1;      // the program's standard output, a pipe
};

// Opens a pseudo-terminal and a pipe, then starts the program with standard error on the one and
// standard output on the other. The two must be apart so that progress text and data can be
// checked separately. The caller owns the result: it reaps the process with exitCodeOf() and
// closes both descriptors.
OnTerminal startOnTerminal(const QStringList& arguments)
{
    OnTerminal p;
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test program.
    // The same holds for the other side below, which can be opened only after grantpt() and
    // unlockpt().
    p.terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (p.terminal < 0 || ::grantpt(p.terminal) != 0 || ::unlockpt(p.terminal) != 0)
        return p;
    const int side = ::open(::ptsname(p.terminal), O_RDWR | O_NOCTTY);
    int pipeFds[2];
    if (side < 0 || ::pipe(pipeFds) != 0)
        return p;
    std::vector<std::string> words{TR58H61_CLI_PROGRAM};
    for (const QString& a : arguments)
        words.push_back(a.toStdString());
    // The pointers lead into the strings of `words`, so that vector must be complete before the
    // first one is taken. A later push_back could move the strings and leave the pointers
    // dangling.
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    // The argument array ends with a null pointer, as posix_spawn has no count to go by.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child, in the order they are added here. The child's copy of the
    // pipe's reading end is closed because that end belongs to the test.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, side, STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // Takes argv[0] as a path, without a search through PATH, and passes on the test's own
    // environment, not the cleaned one. The id is set back to -1 because its content is not
    // defined after a failed start.
    if (::posix_spawn(&p.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        p.pid = -1;
    // The parent then gives up its copies of the child's ends. If it kept the pipe's writing end
    // open, a reader of p.out would not see the end of the output when the program exits, and
    // would wait out its time instead.
    posix_spawn_file_actions_destroy(&actions);
    ::close(side);
    ::close(pipeFds[1]);
    p.out = pipeFds[0];
    return p;
}

// Everything the descriptor gives until it has been quiet for `quietMs` or closes.
std::string drain(int fd, int quietMs)
{
    std::string text;
    char buffer[512];
    pollfd p{fd, POLLIN, 0};
    // The time applies to each wait and not to the whole, so a steady writer is read for as long
    // as it writes. When the far end is closed, poll() returns at once as well, and the read below
    // ends the loop.
    while (::poll(&p, 1, quietMs) > 0) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // 0 is the end of a pipe. A pseudo-terminal whose other side is closed reports an error on
        // Linux instead, and both mean that no more will come.
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

// What the descriptor gives within `timeoutMs`: at least one read's worth unless it stays quiet.
std::string readSome(int fd, int timeoutMs)
{
    char buffer[512];
    pollfd p{fd, POLLIN, 0};
    // A quiet descriptor, a closed one and a failed read all come back as an empty string, which
    // the callers take as the end of the output.
    if (::poll(&p, 1, timeoutMs) <= 0)
        return std::string();
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// Waits without a limit for the process to end and collects its status, so it can be used once for
// each process. Death by a signal gives -1, which no real exit code (0 to 255) can be mistaken
// for.
int exitCodeOf(pid_t pid)
{
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST_F(CliAgainstSim, ShowsProgressOnATerminalOnly)
{
    OnTerminal p = startOnTerminal(
        QStringList{QStringLiteral("--device"), m_sim->device(), QStringLiteral("poll"),
                    QStringLiteral("--count"), QStringLiteral("3"), QStringLiteral("--interval"),
                    QStringLiteral("20"), QStringLiteral("--format"), QStringLiteral("csv")});
    ASSERT_GT(p.pid, 0);
    // Standard output is read until it closes before the process is waited for. In the other
    // order, a program blocked on a full pipe would never exit.
    const std::string out = drain(p.out, 5000);
    EXPECT_EQ(exitCodeOf(p.pid), 0);
    std::string progress = drain(p.terminal, 200);
    // The line's statistics follow the cleared progress line.
    progress = progress.substr(0, progress.find("--- "));
    // The carriage return goes back to the first column and ESC [ K erases the rest of the line,
    // so each count is drawn over the one before.
    EXPECT_NE(progress.find("\r\033[Kpoll 1/3"), std::string::npos) << progress;
    EXPECT_NE(progress.find("\r\033[Kpoll 3/3"), std::string::npos) << progress;
    // The clearing sequence is four characters long: carriage return, ESC, [ and K. It must be the
    // last thing before the statistics that were cut off above.
    EXPECT_EQ(progress.substr(progress.size() - 4), "\r\033[K") << "the line is cleared at the end";
    // A header and three rows: four line breaks, with none of the progress text in between.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 4) << "the data stays clean: " << out;
    ::close(p.out);
    ::close(p.terminal);
}

TEST_F(CliAgainstSim, InterruptEndsATimedPollCleanly)
{
    // Each signal gets a program of its own on the same simulator. Without --count the poll has no
    // end of its own, so the signal is what stops it.
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        OnTerminal p = startOnTerminal(QStringList{
            QStringLiteral("--device"), m_sim->device(), QStringLiteral("poll"), QStringLiteral("--interval"),
            QStringLiteral("30"), QStringLiteral("--format"), QStringLiteral("csv")});
        ASSERT_GT(p.pid, 0);
        // Two rows in, the operator presses Ctrl+C.
        std::string out;
        // Three line breaks are the header and two rows. A read may end in the middle of a row, so
        // breaks are counted and not reads.
        while (std::count(out.begin(), out.end(), '\n') < 3) {
            const std::string more = readSome(p.out, 3000);
            // An empty result means that the program went quiet for 3 seconds or closed its
            // output. Without this exit the loop would wait on for rows that do not come.
            ASSERT_FALSE(more.empty()) << "no rows: " << out;
            out += more;
        }
        ::kill(p.pid, signalNumber);
        // The program ends and closes its output.
        for (std::string more = readSome(p.out, 3000); !more.empty(); more = readSome(p.out, 3000))
            out += more;
        // A signal left to its default action would kill the program, and exitCodeOf() would give
        // -1. So 0 shows that the program caught it and ended by itself.
        EXPECT_EQ(exitCodeOf(p.pid), 0);
        EXPECT_EQ(out.back(), '\n') << "no row is cut: " << out;
        // rfind() with position 0 compares at the start of the text only, so this asks whether the
        // output begins with the header.
        EXPECT_EQ(out.rfind("time,station,moisture,temperature\n", 0), 0u);
        ::close(p.out);
        ::close(p.terminal);
    }
}

TEST_F(CliAgainstSim, TcpCarriesTheSameFramesThroughADeviceServer)
{
    // The bridge serves a single connection, so each run gets a new one, which lives until
    // runCli() has returned. The check inside is an EXPECT because an ASSERT can stand only in a
    // function that returns nothing, and this one returns the run.
    const auto overTcp = [this](const char* line) {
        clitest::TcpBridge bridge(m_sim->device());
        EXPECT_TRUE(bridge.ok()) << "socat did not listen";
        return runCli(QStringList{QStringLiteral("--tcp"), bridge.address()} + args(line));
    };
    CliRun run = overTcp("poll --format csv --count 2 --interval 0");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.lines().size(), 3);
    EXPECT_TRUE(run.lines()[2].endsWith(QStringLiteral(",1,40.0,24.8")));
    run = overTcp("write 15 400 --format csv");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("register,value,written,read\n15,400,400,400\n"));
    run = overTcp("read-all --format csv");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.lines().size(), 21);
    EXPECT_EQ(run.lines()[14], QStringLiteral("15,400,400"));

    // The device server goes away in the middle of a timed poll.
    {
        // Held by pointer so that the bridge can be taken down while the program is still polling.
        // For the same reason the program runs in a QProcess: runCli() would return only after its
        // end.
        auto bridge = std::make_unique<clitest::TcpBridge>(m_sim->device());
        ASSERT_TRUE(bridge->ok());
        QProcess cli;
        cli.start(QStringLiteral(TR58H61_CLI_PROGRAM),
                  QStringList{QStringLiteral("--tcp"), bridge->address()} +
                      args("poll --interval 20 --format csv"));
        ASSERT_TRUE(cli.waitForStarted(10000));
        QByteArray rows;
        // Two line breaks are the header and a first row, proof that the connection worked. The
        // loop also ends when nothing arrives for 5 seconds, and the assertion after it tells the
        // two cases apart.
        while (rows.count('\n') < 2 && cli.waitForReadyRead(5000))
            rows += cli.readAllStandardOutput();
        ASSERT_GE(rows.count('\n'), 2) << "no rows before the server went";
        bridge.reset();
        ASSERT_TRUE(cli.waitForFinished(10000));
        // The connection had been opened and was lost later, so the status is 1. Status 4 is for a
        // device or server that could not be reached in the first place, as further below.
        EXPECT_EQ(cli.exitCode(), 1);
        EXPECT_TRUE(
            QString::fromUtf8(cli.readAllStandardError()).contains(QStringLiteral("closed the connection")));
    }

    // A port nobody listens on.
    QTcpServer closed;
    // Listening without a port number lets the system pick a free one. Closing the server again
    // leaves a port on which, just now, nobody listens.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    run = runCli(QStringList{QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:%1").arg(port),
                             QStringLiteral("poll")});
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_TRUE(run.err.contains(QStringLiteral("cannot connect to 127.0.0.1:%1").arg(port)))
        << run.err.toStdString();
}

// The device server by name and over IPv6, and one that resets the connection in the middle of a
// timed poll.
TEST_F(CliAgainstSim, TcpReachesADeviceServerByNameAndOverIpv6AndSaysWhenItResets)
{
    {
        clitest::TcpBridge bridge(m_sim->device());
        ASSERT_TRUE(bridge.ok());
        const CliRun run =
            runCli(QStringList{QStringLiteral("--tcp"), QStringLiteral("localhost:%1").arg(bridge.port())} +
                   args("read 2 --format csv"));
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QStringLiteral("register,value,raw\n2,1.000,1000\n"));
    }
    {
        // address() puts the IPv6 address in brackets, which keeps its colons apart from the one
        // before the port.
        clitest::TcpBridge bridge(m_sim->device(), clitest::TcpBridge::Family::V6);
        ASSERT_TRUE(bridge.ok()) << "socat did not listen on ::1";
        const CliRun run =
            runCli(QStringList{QStringLiteral("--tcp"), bridge.address()} + args("read 2 --format csv"));
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QStringLiteral("register,value,raw\n2,1.000,1000\n"));
    }

    // A server that takes the connection, answers nothing, and then resets it.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QProcess cli;
    cli.start(QStringLiteral(TR58H61_CLI_PROGRAM),
              QStringList{QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:%1").arg(server.serverPort())} +
                  args("poll --interval 20 --timeout 50 --format csv"));
    ASSERT_TRUE(cli.waitForStarted(10000));
    ASSERT_TRUE(server.waitForNewConnection(10000));
    // The socket belongs to the server object, which deletes it, so the test does not.
    QTcpSocket* peer = server.nextPendingConnection();
    ASSERT_NE(peer, nullptr);
    // It hears the first poll's request before it goes.
    ASSERT_TRUE(peer->bytesAvailable() >= 8 || peer->waitForReadyRead(5000));
    // A read request is 8 bytes long: station, function, two bytes each for first register and
    // count, and the checksum. Having it here shows that the program was already waiting for an
    // answer when the connection broke.
    EXPECT_TRUE(peer->readAll().startsWith(QByteArray::fromHex("0103"))) << "station 1, a register read";
    // Lingering switched on with a time of 0 makes the close below send a reset instead of an
    // orderly end. With an ordinary close the program would see the connection closed, the case of
    // the bridge that went away, and not "reset by peer". The option must be set before the close.
    const linger reset{1, 0};
    ASSERT_EQ(
        ::setsockopt(static_cast<int>(peer->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset),
        0);
    peer->close();
    ASSERT_TRUE(cli.waitForFinished(10000));
    EXPECT_EQ(cli.exitCode(), 1);
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("the connection failed: Connection reset by peer")))
        << err.toStdString();
    // Even the CSV header is missing: it is not printed before the first reading has arrived.
    EXPECT_EQ(cli.readAllStandardOutput(), QByteArray()) << "no row for a poll never answered";
}

// pymodbus's RTU server, an implementation that shares nothing with the tool or the simulator.
class CliAgainstPymodbus : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { application(); }
    void SetUp() override
    {
        // The pair was made when the fixture was built. It must be up before the slave starts,
        // since the slave opens one of its ends.
        ASSERT_TRUE(m_pair.ok()) << "socat made no pseudo-terminal pair";
        ASSERT_TRUE(m_slave.start(QStringLiteral("/usr/bin/python3"),
                                  QStringList{QStringLiteral(TR58H61_PYMODBUS_SLAVE), m_pair.slaveEnd()},
                                  QProcess::StandardError));
        // The slave is up once it answers.
        for (int attempt = 0; attempt < 50; ++attempt) {
            // Each try is a short poll that only reads, so the registers are unchanged when the
            // tests begin. With 50 tries of 100 ms, a slave that stays silent is given up after
            // some 5 seconds plus the time to start the programs.
            if (cli("--timeout 100 --retries 0 poll").exitCode == 0)
                return;
        }
        FAIL() << "pymodbus did not answer: " << m_slave.process().readAllStandardError().toStdString();
    }
    CliRun cli(const char* line)
    {
        return runCli(QStringList{QStringLiteral("--device"), m_pair.masterEnd()} + args(line));
    }

    // Declared before the slave and so destroyed after it: the slave is ended while the terminal
    // it has open still exists.
    clitest::PtyPair m_pair;
    clitest::Background m_slave;
};

TEST_F(CliAgainstPymodbus, PollReadWriteAndReadAll)
{
    CliRun run = cli("poll --format csv");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.lines().size(), 2);
    // The slave holds readings of its own, 25.0 and 18.5, unlike the simulator's 40.0 and 24.8.
    EXPECT_TRUE(run.lines()[1].endsWith(QStringLiteral(",1,25.0,18.5"))) << run.out.toStdString();

    run = cli("read 2 11 20 23 --format csv");
    EXPECT_EQ(run.out,
              QStringLiteral("register,value,raw\n2,1.000,1000\n11,168,168\n20,93.4,934\n23,8688,8688\n"));

    run = cli("write 2 1.5 --format csv");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // 1.5 * 1000 = 1500 goes out. The value column keeps the 1.5 as typed, while the value read
    // back is shown with the register's three decimals.
    EXPECT_EQ(run.out, QStringLiteral("register,value,written,read\n2,1.5,1500,1.500\n"));

    run = cli("read-all --format csv");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.lines();
    ASSERT_EQ(lines.size(), 21);
    // The value written just before now shows up in the read-all, while registers 4 and 21 read as
    // they do from the simulator.
    EXPECT_EQ(lines[1], QStringLiteral("2,1.500,1500"));
    EXPECT_EQ(lines[3], QStringLiteral("4,-0.001,65535"));
    EXPECT_EQ(lines[20], QStringLiteral("21,100.0,1000"));
}

} // namespace
