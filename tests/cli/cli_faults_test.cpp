// SPDX-License-Identifier: GPL-3.0-or-later
// tr58h61-cli against a sensor that misbehaves: the simulator program's fault switches, a line the
// test answers byte by byte (for answers no simulator gives: another value read back, the
// standard echo of an address change), and a device an ordinary user may not open.

#include "cli_processes.h"
#include "ordinary_user.h"
#include "qt_printers.h"
#include "raw_line.h"
#include "sealed.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using clitest::application;
using clitest::CliRun;
using clitest::runCli;
using clitest::SimProgram;

namespace {

// Splits at spaces and drops empty parts, so a run of spaces makes no empty argument. There is no
// quoting: an argument that holds a space itself can't be written this way.
QStringList words(const char* line)
{
    return QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// One row of the fault table: what the simulator is told to do wrong, what the program is asked,
// and the three things a caller sees of the outcome.
struct FaultCase
{
    const char* name;
    // Several switches may stand here, separated by spaces. One written name:N spoils only the
    // first N answers, while a bare name spoils them all.
    const char* faults; // the simulator's --fault switches
    const char* command;
    int exitCode;
    // The match may fall anywhere in the output, so a row that means the whole output has to
    // anchor its pattern with ^ and $.
    const char* out; // a pattern for standard output; empty: nothing printed
    // Plain text searched for as it stands, not a pattern, so brackets and points need no
    // escaping.
    const char* err; // what standard error says; empty: nothing
};

// GoogleTest finds this through the namespace of FaultCase, so the two must stay in the same one.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class CliFault : public ::testing::TestWithParam<FaultCase>
{
protected:
    static void SetUpTestSuite() { application(); }
};

// Each case gets a simulator of its own, so the count of a limited fault starts afresh and an
// address changed by one case can't reach the next.
TEST_P(CliFault, ExitStatusAndMessageTellWhatWentWrong)
{
    const FaultCase& c = GetParam();
    QStringList simArguments{QStringLiteral("--moisture"), QStringLiteral("24"),
                             QStringLiteral("--temperature"), QStringLiteral("18.5")};
    for (const QString& fault : words(c.faults))
        simArguments << QStringLiteral("--fault") << fault;
    SimProgram sim(simArguments);
    ASSERT_TRUE(sim.ok()) << "the simulator program did not start";

    const CliRun run = runCli(QStringList{QStringLiteral("--device"), sim.device()} + words(c.command));
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    // An empty pattern would match any output, so a row that expects silence needs a check of its
    // own.
    if (*c.out)
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(c.out)).match(run.out).hasMatch())
            << run.out.toStdString();
    else
        EXPECT_TRUE(run.out.isEmpty()) << "errors never go into the data: " << run.out.toStdString();
    // Any text contains the empty string, so here too silence is checked separately.
    if (*c.err)
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.err))) << run.err.toStdString();
    else
        EXPECT_TRUE(run.messages.isEmpty()) << run.err.toStdString();
}

// GoogleTest takes only letters, digits and underscores in a parameter's name, and each name in a
// suite must be unique. "bad CRC every time" becomes bad_CRC_every_time; two rows that differ only
// in punctuation would collide.
std::string faultName(const ::testing::TestParamInfo<FaultCase>& info)
{
    std::string name;
    // The cast is needed because isalnum is undefined for a negative char, which a byte beyond
    // ASCII can be.
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

// The time changes with every run, so its column takes anything up to the next comma; the anchors
// allow one header and one row only.
const char* const kPollRow = "^time,station,moisture,temperature\n[^,]+,1,40\\.0,24\\.8\n$";

// Attempts are the retries plus one, three by default. So no-answer:2 is overcome by the third
// attempt, but with --retries 1 it uses up both and the run fails. In the timed poll, no-answer:3
// uses up the first poll's attempts; the second still prints its row, and the exit status stays 1.
// For the address change, a fault limited to :1 spoils the answer to the change and leaves the
// later exchange at address 5 alone.
INSTANTIATE_TEST_SUITE_P(
    Simulator, CliFault,
    ::testing::Values(
        FaultCase{"no answer", "no-answer", "--timeout 60 poll", 1, "",
                  "no answer from station 1 to the poll (3 attempts, time-out 60 ms) on /dev/"},
        // The sensor took the change, but its answer did not come through: it is at the new address.
        FaultCase{"a lost answer to the address change", "no-answer:1",
                  "--timeout 60 set-address 5 --format csv", 0, "^station,address\n1,5\n$", ""},
        FaultCase{"a garbled answer to the address change", "bad-crc:1",
                  "--timeout 60 set-address 5 --format csv", 0, "^station,address\n1,5\n$", ""},
        FaultCase{"a cut answer to the address change", "truncated:1",
                  "--timeout 60 set-address 5 --format csv", 0, "^station,address\n1,5\n$", ""},
        FaultCase{"two lost answers, the third attempt answered", "no-answer:2",
                  "--timeout 60 poll --format csv", 0, kPollRow, ""},
        FaultCase{"lost answers past the retries", "no-answer:2", "--timeout 60 --retries 1 poll", 1, "",
                  "(2 attempts, time-out 60 ms)"},
        FaultCase{"bad CRC every time", "bad-crc", "--timeout 60 poll", 1, "",
                  "the answer from station 1 to the poll had a bad CRC (3 attempts)"},
        FaultCase{"one bad CRC, retried", "bad-crc:1", "read 2 --format csv", 0,
                  "^register,value,raw\n2,1\\.000,1000\n$", ""},
        FaultCase{"exception named", "exception=2", "read 2", 3, "",
                  "station 1 refused the read of register 2: illegal data address (exception 2)"},
        FaultCase{"a refused write", "exception", "write 2 1", 3, "",
                  "station 1 refused the write of register 2: server device failure (exception 4)"},
        FaultCase{"a refused address change", "exception=3", "set-address 5", 3, "",
                  "station 1 refused the address change: illegal data value (exception 3)"},
        FaultCase{"a refused read-all", "exception=1", "read-all", 3, "", "illegal function (exception 1)"},
        FaultCase{"another station answers", "wrong-station", "--timeout 60 poll", 1, "",
                  "9 bytes came that were no answer to it (another station, or noise)"},
        FaultCase{"another station once, then this one", "wrong-station:1", "--timeout 60 poll --format csv",
                  0, kPollRow, ""},
        FaultCase{"a slow sensor past the time-out", "slow=400", "--retries 0 poll", 1, "",
                  "no answer from station 1 to the poll (1 attempts, time-out 218 ms)"},
        FaultCase{"a slow sensor within a longer time-out", "slow=400", "--timeout 1000 poll --format csv", 0,
                  kPollRow, ""},
        FaultCase{"an answer cut in half", "truncated", "--timeout 60 poll", 1, "",
                  "an answer stopped short after 4 bytes"},
        FaultCase{"a byte count that does not fit", "short-count", "poll", 1, "",
                  "station 1 answered the poll with a frame that does not fit it: 01 03 08"},
        FaultCase{"garbage", "garbage", "--timeout 60 --retries 0 poll", 1, "", "station 1 to the poll"},
        FaultCase{"junk after the answer", "extra-bytes", "poll --count 2 --interval 0 --format csv", 0,
                  "^time,station,moisture,temperature\n[^\n]+,40\\.0,24\\.8\n[^\n]+,40\\.0,24\\.8\n$", ""},
        FaultCase{"an answer in pieces", "pieces", "read-all --format csv", 0, "\n21,100\\.0,1000\n$", ""},
        FaultCase{"the line closed", "close-line", "poll", 1, "",
                  "the port was lost: the adapter was unplugged or the line hung up\n"},
        FaultCase{"a timed poll goes on after a lost answer", "no-answer:3",
                  "--timeout 60 poll --count 2 --interval 0 --format csv", 1,
                  "^time,station,moisture,temperature\n[^,]+,1,40\\.0,24\\.8\n$", "no answer from station 1"},
        FaultCase{"a scan passes over a station that refuses", "exception=4",
                  "scan --from 1 --to 2 --timeout 60", 1, "", "station 1 refused the poll"}),
    faultName);

// The command line on a line the test answers: each expected request met with the given bytes.
class CliOnRawLine : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { application(); }

    // Comes first in each test, before expect() and finish(), which need the running program.
    void start(const char* command)
    {
        ASSERT_TRUE(m_line.ok());
        m_cli.start(QStringLiteral(TR58H61_CLI_PROGRAM),
                    QStringList{QStringLiteral("--device"), QString::fromStdString(m_line.devicePath())} +
                        words(command));
        ASSERT_TRUE(m_cli.waitForStarted(10000));
    }
    // Waits for the request, checks it, and answers it.
    void expect(const QByteArray& request, const QByteArray& answer)
    {
        // A wrong request is reported but still answered, so the program can go on and finish()
        // has an outcome to collect.
        EXPECT_EQ(m_line.readFrame(5000), request);
        m_line.send(answer);
    }
    // Fills only the exit status and the two outputs, so tests on this fixture look at err and not
    // at messages.
    CliRun finish()
    {
        CliRun run;
        if (!m_cli.waitForFinished(30000))
            m_cli.kill();
        // exitCode() means something only after a normal exit. A crash gives -1, which no test
        // here expects.
        run.exitCode = m_cli.exitStatus() == QProcess::NormalExit ? m_cli.exitCode() : -1;
        run.out = QString::fromUtf8(m_cli.readAllStandardOutput());
        run.err = QString::fromUtf8(m_cli.readAllStandardError());
        return run;
    }

    // Declared before the process, so destroyed after it: the line outlives the program that has
    // it open.
    RawLine m_line;
    QProcess m_cli;
};

TEST_F(CliOnRawLine, AReadBackThatDiffersIsARefusal)
{
    start("write 7 12 --format csv");
    // Function 06 writes register 0007 with 000C, which is 12, and the sensor echoes the request
    // unchanged.
    expect(sealed("01060007000C"), sealed("01060007000C"));
    // Function 03 then reads one register from 0007. Two data bytes come back, 000B, so 11 stands
    // where 12 was written.
    expect(sealed("010300070001"), sealed("010302000B"));
    const CliRun run = finish();
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.out, QStringLiteral("register,value,written,read\n7,12,12,11\n"))
        << "what was read is data";
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("register 7 of station 1 reads back 11 after 12 was written")))
        << run.err.toStdString();
}

TEST_F(CliOnRawLine, AnEchoOfAnotherValueIsARefusal)
{
    start("write 7 12");
    // The echo carries 000D, 13, instead of 12. That alone settles the refusal, so no read-back is
    // answered here and no row is printed.
    expect(sealed("01060007000C"), sealed("01060007000D"));
    const CliRun run = finish();
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains(QStringLiteral("echoed the write of register 7 with the value 13, not 12")))
        << run.err.toStdString();
}

TEST_F(CliOnRawLine, AddressChangeTakesTheStandardEchoAndConfirmsAtTheNewAddress)
{
    start("--station 3 set-address 9 --format csv");
    // The request goes to station 3 and puts 0009 into register 0B00; the standard echo repeats it
    // byte for byte.
    expect(sealed("03060B000009"), sealed("03060B000009"));
    // The confirming poll goes to station 9 and reads two registers from 0. The answer holds 0190
    // and 00F8, 400 and 248, but the output names only the old and new address.
    expect(sealed("090300000002"), sealed("090304019000F8"));
    const CliRun run = finish();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("station,address\n3,9\n"));
}

TEST_F(CliOnRawLine, AddressChangeToAnotherAddressIsARefusal)
{
    start("--station 3 set-address 9");
    // The sensor's own layout, byte 3 naming another address than asked for.
    expect(sealed("03060B000009"), sealed("03060108"));
    const CliRun run = finish();
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.err.contains(QStringLiteral("answered the address change with address 8, not 9")))
        << run.err.toStdString();
}

// A sensor's address is 1 to 247: an answer that claims the broadcast address or the one asked
// at is no sensor's (the answer comes from the sensor's own address, its first byte).
class CliAddressClaim : public CliOnRawLine, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(CliAddressClaim, AnAddressOfNoSensorIsRefused)
{
    start("address");
    // The question goes to FA, 250, which lies above the sensors' range. The data in both answers
    // is 0001, a valid address, so a program that took the address from there instead of the first
    // byte would fail this test.
    expect(sealed("FA0300000001"), sealed(GetParam()));
    const CliRun run = finish();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("which is no sensor's address"))) << run.err.toStdString();
}

// The first answer claims address 0, the broadcast address; the second claims 250, the address
// asked at.
INSTANTIATE_TEST_SUITE_P(RawLine, CliAddressClaim, ::testing::Values("0003020001", "FA03020001"));

TEST_F(CliOnRawLine, AddressChangeThatNoSensorConfirmsFails)
{
    start("--station 3 --timeout 60 set-address 9");
    // The answer comes from station 9 already and names 9 in byte 3, so the change itself is
    // accepted. Exit status 1 then tells a missing sensor from a refusal, which gives 3.
    expect(sealed("03060B000009"), sealed("09060109"));
    const CliRun run = finish(); // the polls at 9 go unanswered
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("station 3 took the change, but no sensor answers a poll at 9")))
        << run.err.toStdString();
}

TEST(CliPermission, AnOrdinaryUserIsToldWhichGroupToJoin)
{
    application();
    // Skipped, not failed, because an unprivileged run can't create the user.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make an ordinary user for the test";
    SimProgram sim;
    ASSERT_TRUE(sim.ok());
    OrdinaryUser user(QStringLiteral("t58cli"));
    ASSERT_TRUE(user.ok()) << user.error().toStdString();
    // The user runs a copy of the program that it can reach; the pseudo-terminal stays root's.
    QTemporaryDir dir;
    // QTemporaryDir makes its directory for the owner alone, so it is opened to 0755 before the
    // other user can reach the copy inside.
    ASSERT_TRUE(dir.isValid());
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    const QString copy = dir.filePath(QStringLiteral("tr58h61-cli"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TR58H61_CLI_PROGRAM), copy));
    // The user does not own the copy, so the read and execute rights for others are the ones that
    // count.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther |
                                    QFile::ReadGroup | QFile::ExeGroup);
    QProcessEnvironment env = clitest::cleanEnvironment();
    // Maps COM1 to the simulator's device, so --port 1 leads there and the message has to give
    // both the port's name and its path.
    env.insert(QStringLiteral("TR58H61_COM1"), sim.device());
    const OrdinaryUser::Run run = user.run(copy, words("--port 1 poll"), env);
    const QString err = QString::fromUtf8(run.errors);
    EXPECT_EQ(run.exitCode, 4) << err.toStdString();
    EXPECT_TRUE(run.output.isEmpty());
    EXPECT_TRUE(err.contains(QStringLiteral("cannot open COM1: ") + sim.device() +
                             QStringLiteral(": Permission denied")))
        << err.toStdString();
    // The group that owns the device (tty where pseudo-terminals are mounted with it).
    struct stat device = {};
    ASSERT_EQ(::stat(QFile::encodeName(sim.device()).constData(), &device), 0);
    // The entry lies in static storage that a later lookup may overwrite, so the name is copied
    // into a QString. Null means the group id has no entry.
    const group* owner = ::getgrgid(device.st_gid);
    ASSERT_NE(owner, nullptr);
    const QString group = QString::fromLocal8Bit(owner->gr_name);
    // Only %1 is replaced; $USER stays as written, for the user's own shell to fill in.
    EXPECT_TRUE(err.contains(QStringLiteral("sudo usermod -aG %1 $USER").arg(group))) << err.toStdString();
}

} // namespace
