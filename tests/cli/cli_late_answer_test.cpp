// SPDX-License-Identifier: GPL-3.0-or-later
// A slave that answers a request late and twice: the first answer after the command line's
// time-out, while it waits for its repeat, and the repeat's answer some milliseconds later. A
// single register's answer does not say which register it is, so the command line must not take
// the second for the answer to its next request, on a line or over TCP, nor leave it on the line
// for the next program.

#include "cli_processes.h"
#include "qt_printers.h"
#include "sealed.h"

#include <gtest/gtest.h>

#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace clitest;

namespace {

// Long enough for the slowest repeat: the gaps below stay inside one time-out.
const QString kTimeout = QStringLiteral("400");

enum class Line
{
    Serial,
    Tcp
};

struct LateCase
{
    const char* name;
    const char* command;
    const char* output; // csv, as the slave holds the registers
    int gapMs;
    Line line = Line::Serial;
};

class LateTwice : public ::testing::TestWithParam<LateCase>
{
protected:
    static void SetUpTestSuite() { application(); }

    // The slave holds its first answer back and answers the repeat gapMs later; `more` follows.
    void start(int gapMs, const QStringList& more = {}, Line line = Line::Serial)
    {
        m_sim = std::make_unique<SimProgram>(QStringList{QStringLiteral("--moisture"), QStringLiteral("24"),
                                                         QStringLiteral("--temperature"),
                                                         QStringLiteral("18.5"), QStringLiteral("--fault"),
                                                         QStringLiteral("late-twice=%1:1").arg(gapMs)} +
                                             more);
        ASSERT_TRUE(m_sim->ok());
        m_line = {QStringLiteral("--device"), m_sim->device()};
        if (line == Line::Tcp) {
            m_bridge = std::make_unique<TcpBridge>(m_sim->device());
            ASSERT_TRUE(m_bridge->ok());
            m_line = {QStringLiteral("--tcp"), m_bridge->address()};
        }
    }
    CliRun cli(const QString& command)
    {
        return runCli(m_line +
                      QStringList{QStringLiteral("--timeout"), kTimeout, QStringLiteral("--format"),
                                  QStringLiteral("csv")} +
                      command.split(QLatin1Char(' ')));
    }

    std::unique_ptr<SimProgram> m_sim;
    std::unique_ptr<TcpBridge> m_bridge;
    QStringList m_line;
};

TEST_P(LateTwice, EachValueIsItsOwnRegisters)
{
    const LateCase& c = GetParam();
    start(c.gapMs, {}, c.line);
    const CliRun run = cli(QString::fromUtf8(c.command));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QString::fromUtf8(c.output));
}

INSTANTIATE_TEST_SUITE_P(
    Slave, LateTwice,
    ::testing::Values(
        LateCase{"Read5MsApart", "read 2 3", "register,value,raw\n2,1.000,1000\n3,0.000,0\n", 5},
        LateCase{"Read120MsApart", "read 2 3", "register,value,raw\n2,1.000,1000\n3,0.000,0\n", 120},
        LateCase{"Read300MsApart", "read 2 3", "register,value,raw\n2,1.000,1000\n3,0.000,0\n", 300},
        LateCase{"ReadOverTcp", "read 2 3", "register,value,raw\n2,1.000,1000\n3,0.000,0\n", 120, Line::Tcp},
        LateCase{"Voltage5MsApart", "voltage 24 29", "register,value\n24,1161\n29,330\n", 5},
        LateCase{"Voltage300MsApart", "voltage 24 29", "register,value\n24,1161\n29,330\n", 300},
        LateCase{"VoltageOverTcp", "voltage 24 29", "register,value\n24,1161\n29,330\n", 200, Line::Tcp}),
    [](const ::testing::TestParamInfo<LateCase>& info) { return std::string(info.param.name); });

class LateTwiceGap : public LateTwice
{
};

// The second answer to a timed poll's first reading would be printed as the second reading; here
// the slave refuses the second poll (the repeat's answer comes whole, in pieces), so a program
// that took the late answer prints two readings.
TEST_P(LateTwiceGap, TimedPollNeverPrintsAnEarlierPollsReading)
{
    start(GetParam().gapMs,
          {QStringLiteral("--fault"), QStringLiteral("pieces:1"), QStringLiteral("--fault"),
           QStringLiteral("exception=4:1")},
          GetParam().line);
    const CliRun run = cli(QStringLiteral("poll --count 2 --interval 0"));
    EXPECT_EQ(run.exitCode, 3) << "the second poll was refused: " << run.out.toStdString();
    EXPECT_EQ(run.lines().size(), 2) << "a header and the first reading only: " << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("refused the poll"))) << run.err.toStdString();
}

// A read-all's late second answer is not left on the line for the program that comes next.
TEST_P(LateTwiceGap, ReadAllLeavesNoAnswerForTheNextProgram)
{
    start(GetParam().gapMs, {}, GetParam().line);
    CliRun run = cli(QStringLiteral("read-all"));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.lines().size(), 21);
    EXPECT_EQ(run.lines().value(1), QStringLiteral("2,1.000,1000"));
    if (GetParam().line == Line::Tcp) // the bridge carries one connection
        return;
    run = cli(QStringLiteral("read 3"));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("register,value,raw\n3,0.000,0\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Slave, LateTwiceGap,
    ::testing::Values(LateCase{"5MsApart", "", "", 5}, LateCase{"150MsApart", "", "", 150},
                      LateCase{"300MsApart", "", "", 300}, LateCase{"OverTcp", "", "", 150, Line::Tcp}),
    [](const ::testing::TestParamInfo<LateCase>& info) { return std::string(info.param.name); });

// A slave whose every answer comes late by a share of the time-out, later requests heard and
// answered as late (a device server far away): each register read either prints that register's
// own value or fails; a run never prints another register's value with status 0.
struct LateShare
{
    int tenths; // of the time-out
    Line line;
};

class LateEveryAnswer : public ::testing::TestWithParam<LateShare>
{
protected:
    static void SetUpTestSuite() { application(); }
};

constexpr int kShortTimeoutMs = 120;

// The registers as the slave holds them, read without any fault.
QStringList truth(const QStringList& line)
{
    const CliRun run =
        runCli(line + QStringList{QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("read"),
                                  QStringLiteral("2"), QStringLiteral("22"), QStringLiteral("7"),
                                  QStringLiteral("8")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return run.lines();
}

void expectOwnValues(const CliRun& run, const QStringList& truth)
{
    for (const QString& row : run.lines())
        EXPECT_TRUE(truth.contains(row)) << "another register's value: " << row.toStdString() << "\n"
                                         << run.err.toStdString();
    if (run.exitCode == 0) {
        EXPECT_EQ(run.lines(), truth);
    }
}

TEST_P(LateEveryAnswer, NoRegisterPrintsAnothersValue)
{
    const LateShare& c = GetParam();
    const int lateMs = kShortTimeoutMs * c.tenths / 10;
    SimProgram plain;
    ASSERT_TRUE(plain.ok());
    const QStringList expected = truth({QStringLiteral("--device"), plain.device()});
    ASSERT_EQ(expected.size(), 5);

    SimProgram sim({QStringLiteral("--fault"), QStringLiteral("late=%1").arg(lateMs)});
    ASSERT_TRUE(sim.ok());
    QStringList line{QStringLiteral("--device"), sim.device()};
    std::unique_ptr<TcpBridge> bridge;
    if (c.line == Line::Tcp) {
        bridge = std::make_unique<TcpBridge>(sim.device());
        ASSERT_TRUE(bridge->ok());
        line = {QStringLiteral("--tcp"), bridge->address()};
    }
    const CliRun run =
        runCli(line + QStringList{QStringLiteral("--timeout"), QString::number(kShortTimeoutMs),
                                  QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("read"),
                                  QStringLiteral("2"), QStringLiteral("22"), QStringLiteral("7"),
                                  QStringLiteral("8")});
    expectOwnValues(run, expected);
    if (c.tenths < 10) {
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Slave, LateEveryAnswer,
                         ::testing::Values(LateShare{5, Line::Serial}, LateShare{12, Line::Serial},
                                           LateShare{16, Line::Serial}, LateShare{20, Line::Serial},
                                           LateShare{25, Line::Serial}, LateShare{30, Line::Serial},
                                           LateShare{5, Line::Tcp}, LateShare{16, Line::Tcp},
                                           LateShare{25, Line::Tcp}),
                         [](const ::testing::TestParamInfo<LateShare>& info) {
                             return std::string(info.param.line == Line::Tcp ? "Tcp" : "Serial") + "Late" +
                                    std::to_string(info.param.tenths) + "Tenths";
                         });

// Another program asked for register 21 and let the line go before reading its answer: the
// answer the line holds when the command line opens it is nobody's.
TEST(LeftoverAnswer, IsNotTakenForTheFirstRequestsOwn)
{
    application();
    SimProgram plain;
    ASSERT_TRUE(plain.ok());
    const QStringList expected = truth({QStringLiteral("--device"), plain.device()});

    SimProgram sim({QStringLiteral("--fault"), QStringLiteral("late=250")});
    ASSERT_TRUE(sim.ok());
    {
        const int fd = ::open(sim.device().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        const QByteArray request = sealed("010300150001");
        ASSERT_EQ(::write(fd, request.constData(), static_cast<size_t>(request.size())), request.size());
        pollfd p{fd, POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, 5000), 1) << "the slave did not answer the other program";
        ::close(fd);
    }
    const CliRun run =
        runCli({QStringLiteral("--device"), sim.device(), QStringLiteral("--timeout"), QStringLiteral("216"),
                QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("read"),
                QStringLiteral("2"), QStringLiteral("22"), QStringLiteral("7"), QStringLiteral("8")});
    expectOwnValues(run, expected);
}

} // namespace
