// SPDX-License-Identifier: GPL-3.0-or-later
// A slave that answers a request late and twice: the first answer after the command line's
// time-out, while it waits for its repeat, and the repeat's answer some milliseconds later. A
// single register's answer does not say which register it is, so the command line must not take
// the second for the answer to its next request, on a line or over TCP, nor leave it on the line
// for the next program.

#include "cli_processes.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <memory>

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

} // namespace
