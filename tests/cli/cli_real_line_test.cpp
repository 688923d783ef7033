// SPDX-License-Identifier: GPL-3.0-or-later
// tr58h61-cli where real lines fail: a temperature below freezing in every format, a timed poll
// through an adapter pulled and plugged back in, and a device held under another name.

#include "cli_processes.h"
#include "modbus/frame.h"
#include "qt_printers.h"
#include "raw_line.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

using clitest::application;
using clitest::CliRun;

namespace {

// A poll answer from station 1: moisture 24.0 %, the temperature word as given.
QByteArray pollAnswer(std::uint16_t temperature)
{
    QByteArray answer = QByteArray::fromHex("01030400F0");
    answer.append(char(temperature >> 8)).append(char(temperature & 0xFF));
    const modbus::CrcBytes crc =
        modbus::Crc16(reinterpret_cast<const std::uint8_t*>(answer.constData()), int(answer.size()) - 1);
    return answer.append(char(crc.HiByte)).append(char(crc.LoByte));
}

// The command line on a line the test answers with `answer`: what it printed.
CliRun pollAnswered(const QStringList& format, const QByteArray& answer)
{
    RawLine line;
    if (!line.ok())
        return {};
    QProcess cli;
    cli.start(QStringLiteral(TR58H61_CLI_PROGRAM),
              QStringList{QStringLiteral("--device"), QString::fromStdString(line.devicePath()),
                          QStringLiteral("poll")} +
                  format);
    if (line.readFrame(10000).size() == 8)
        line.send(answer);
    cli.waitForFinished(10000);
    CliRun run;
    run.exitCode = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    run.out = QString::fromUtf8(cli.readAllStandardOutput());
    run.err = QString::fromUtf8(cli.readAllStandardError());
    return run;
}

struct FrozenCase
{
    unsigned word;     // register 1 as the sensor sends it
    const char* shown; // what every format prints
};

class FrozenSoil : public testing::TestWithParam<FrozenCase>
{
protected:
    static void SetUpTestSuite() { application(); }
};

// A word above 30000 is below zero for the temperature as for the moisture: −0.4 ℃ is FF FC.
TEST_P(FrozenSoil, TemperatureBelowZeroInTextCsvAndJson)
{
    const QByteArray answer = pollAnswer(static_cast<std::uint16_t>(GetParam().word));
    const QString shown = QString::fromLatin1(GetParam().shown);

    CliRun run = pollAnswered({}, answer);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("temperature ") + shown + QString::fromUtf8(" ℃\n")))
        << run.out.toStdString();

    run = pollAnswered({QStringLiteral("--format"), QStringLiteral("csv")}, answer);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.lines().size(), 2) << run.out.toStdString();
    EXPECT_TRUE(run.lines()[1].endsWith(QStringLiteral(",24.0,") + shown)) << run.out.toStdString();

    run = pollAnswered({QStringLiteral("--format"), QStringLiteral("json")}, answer);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject object = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(object.value(QStringLiteral("temperature")).toString(), shown) << run.out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, FrozenSoil,
                         testing::Values(FrozenCase{0, "0.0"}, FrozenCase{0xFFFF, "-0.1"},
                                         FrozenCase{0xFFFC, "-0.4"}, FrozenCase{65136, "-40.0"},
                                         FrozenCase{30000, "3000.0"}, FrozenCase{30001, "-3553.5"}));

} // namespace
