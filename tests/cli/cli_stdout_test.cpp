// SPDX-License-Identifier: GPL-3.0-or-later
// Standard output that cannot be written ends the program with a message and its own status (a
// reader that went away: quietly), also for a poll that would go on for ever; a timed poll
// appended to a CSV file that holds data already does not repeat the header.

#include "cli_processes.h"
#include "qt_printers.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace clitest;

namespace {

constexpr int kOutputFailed = 6;

class StandardOutput : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { application(); }
    void SetUp() override { ASSERT_TRUE(m_sim.ok()); }

    QStringList line() const { return {QStringLiteral("--device"), m_sim.device()}; }

    SimProgram m_sim;
};

struct FullCase
{
    const char* name;
    const char* command;
};

class ToDevFull : public StandardOutput, public ::testing::WithParamInterface<FullCase>
{
};

TEST_P(ToDevFull, EndsWithAMessageAndItsStatus)
{
    QProcess cli;
    cli.setProcessEnvironment(cleanEnvironment());
    cli.setStandardOutputFile(QStringLiteral("/dev/full"));
    cli.start(QStringLiteral(TR58H61_CLI_PROGRAM),
              line() + QString::fromUtf8(GetParam().command).split(QLatin1Char(' ')));
    ASSERT_TRUE(cli.waitForFinished(30000)) << "it went on writing to a full device";
    EXPECT_EQ(cli.exitCode(), kOutputFailed);
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    EXPECT_EQ(err, QStringLiteral("tr58h61-cli: cannot write standard output: No space left on device\n"));
}

INSTANTIATE_TEST_SUITE_P(Output, ToDevFull,
                         ::testing::Values(FullCase{"Poll", "poll"},
                                           FullCase{"PollUntilInterrupted", "poll --count 0 --interval 10"},
                                           FullCase{"PollCsv", "poll --count 3 --interval 0 --format csv"},
                                           FullCase{"Read", "read 2 3 4"}, FullCase{"ReadAll", "read-all"},
                                           FullCase{"Voltage", "voltage 24 29"}),
                         [](const ::testing::TestParamInfo<FullCase>& info) {
                             return std::string(info.param.name);
                         });

// Under systemd SIGPIPE is ignored: a write to a pipe whose reader has gone fails instead of
// ending the program, and the poll must end by itself.
TEST_F(StandardOutput, APollEndsQuietlyWhenItsReaderHasGoneWithSigpipeIgnored)
{
    QTemporaryDir dir;
    const QString status = dir.filePath(QStringLiteral("status"));
    QProcess shell;
    QProcessEnvironment env = cleanEnvironment();
    env.insert(QStringLiteral("STATUS"), status);
    shell.setProcessEnvironment(env);
    shell.start(QStringLiteral("sh"),
                QStringList{QStringLiteral("-c"),
                            QStringLiteral("trap '' PIPE; (\"$0\" \"$@\"; echo $? > \"$STATUS\") | head -1"),
                            QStringLiteral(TR58H61_CLI_PROGRAM)} +
                    line() +
                    QStringList{QStringLiteral("poll"), QStringLiteral("--count"), QStringLiteral("0"),
                                QStringLiteral("--interval"), QStringLiteral("10")});
    ASSERT_TRUE(shell.waitForFinished(30000)) << "the poll went on after head had gone";
    EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()).count(QLatin1Char('\n')), 1);
    EXPECT_EQ(QString::fromUtf8(shell.readAllStandardError()), QString())
        << "a closed pipe is said nothing about";
    QFile file(status);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().trimmed(), QByteArray::number(kOutputFailed));
}

// The manual's own example: a timed poll appended to a trial's file.
TEST_F(StandardOutput, AppendingToACsvFileKeepsOneHeader)
{
    QTemporaryDir dir;
    const QString trial = dir.filePath(QStringLiteral("trial.csv"));
    for (int k = 0; k < 2; ++k) {
        QProcess cli;
        cli.setProcessEnvironment(cleanEnvironment());
        cli.setStandardOutputFile(trial, QIODevice::Append);
        cli.start(QStringLiteral(TR58H61_CLI_PROGRAM),
                  line() + QStringList{QStringLiteral("poll"), QStringLiteral("--count"), QStringLiteral("2"),
                                       QStringLiteral("--interval"), QStringLiteral("0"),
                                       QStringLiteral("--format"), QStringLiteral("csv")});
        ASSERT_TRUE(cli.waitForFinished(30000));
        EXPECT_EQ(cli.exitCode(), 0);
    }
    QFile file(trial);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 5) << "one header and four readings";
    EXPECT_EQ(lines[0], QByteArray("time,station,moisture,temperature"));
    for (int k = 1; k < 5; ++k)
        EXPECT_FALSE(lines[k].startsWith("time")) << k;
}

} // namespace
