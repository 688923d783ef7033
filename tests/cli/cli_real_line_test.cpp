// SPDX-License-Identifier: GPL-3.0-or-later
// tr58h61-cli where real lines fail: a temperature below freezing in every format, a timed poll
// through an adapter pulled and plugged back in, and a device held under another name.

#include "cli_processes.h"
#include "core/modbus/frame.h"
#include "qt_printers.h"
#include "raw_line.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using clitest::application;
using clitest::CliRun;
using clitest::SimProgram;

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

// A command line running in the background, its output gathered as it comes.
class RunningCli
{
public:
    explicit RunningCli(const QStringList& arguments)
    {
        m_process.start(QStringLiteral(TR58H61_CLI_PROGRAM), arguments);
        m_process.waitForStarted(10000);
    }
    ~RunningCli()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    // Waits until standard output holds `rows` lines, or standard error `errors` lines.
    bool awaitOut(int rows)
    {
        return await([&] { return m_out.count('\n') >= rows; });
    }
    bool awaitErr(int lines)
    {
        return await([&] { return m_err.count('\n') >= lines; });
    }
    QByteArray out() const { return m_out; }
    QByteArray err() const { return m_err; }

private:
    bool await(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(10000);
        while (!done()) {
            if (deadline.hasExpired() || m_process.state() != QProcess::Running)
                return false;
            m_process.waitForReadyRead(50);
            m_out += m_process.readAllStandardOutput();
            m_err += m_process.readAllStandardError();
        }
        return true;
    }
    QProcess m_process;
    QByteArray m_out;
    QByteArray m_err;
};

// A timed poll goes on while the adapter is pulled and plugged back in, twenty times at 100 ms:
// the polls while it is gone are told on standard error, no row is made up, and rows come again
// once the same device is back at the same path.
TEST(TimedPoll, GoesOnThroughAnAdapterPulledAndPluggedBackIn)
{
    application();
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("ttyUSB-replugged"));
    // The simulator as a program of its own: a child of this test would inherit its line and
    // keep it from hanging up.
    const auto plugIn = [&link] {
        return std::make_unique<SimProgram>(QStringList{QStringLiteral("--link"), link});
    };
    auto sensor = plugIn();
    ASSERT_TRUE(sensor->ok());
    RunningCli cli({QStringLiteral("--device"), link, QStringLiteral("poll"), QStringLiteral("--count"),
                    QStringLiteral("0"), QStringLiteral("--interval"), QStringLiteral("100"),
                    QStringLiteral("--format"), QStringLiteral("csv")});
    int rows = 1; // the header
    int told = 0;
    for (int replug = 0; replug < 20; ++replug) {
        rows += 2;
        ASSERT_TRUE(cli.awaitOut(rows)) << "replug " << replug << ": " << cli.err().toStdString();
        sensor.reset(); // pulled: the line hangs up and the link goes
        ASSERT_TRUE(cli.awaitErr(told + 1)) << "replug " << replug << ": the loss is not told";
        told = static_cast<int>(cli.err().count('\n'));
        sensor = plugIn();
        ASSERT_TRUE(sensor->ok());
        rows = static_cast<int>(cli.out().count('\n'));
    }
    ASSERT_TRUE(cli.awaitOut(rows + 2)) << cli.err().toStdString();
    const QList<QByteArray> lines = cli.out().split('\n');
    for (const QByteArray& line : lines.mid(1)) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> cells = line.split(',');
        EXPECT_TRUE(cells.size() == 4 && cells[1] == "1" && !cells[2].isEmpty() && !cells[3].isEmpty())
            << "a whole row of a real answer: " << line.toStdString();
    }
    for (const QByteArray& line : cli.err().split('\n')) {
        if (!line.isEmpty()) {
            EXPECT_TRUE(line.contains("no answer to the poll")) << line.toStdString();
        }
    }
}

// A single command fails at once when the device goes: it does not wait for it.
TEST(TimedPoll, OnePollStillFailsAtOnce)
{
    application();
    SimProgram sensor({QStringLiteral("--fault"), QStringLiteral("close-line")});
    ASSERT_TRUE(sensor.ok());
    const CliRun run = clitest::runCli({QStringLiteral("--device"), sensor.device(), QStringLiteral("poll")});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("the port was lost"))) << run.err.toStdString();
}

// Root is bound by no exclusive open: a second command line opening a device that the first holds
// under another name (a symlink, a /dev/serial/by-id name) is refused by the device's lock.
TEST(DeviceLock, ASecondCommandLineUnderAnotherNameIsRefused)
{
    application();
    SimProgram sensor;
    ASSERT_TRUE(sensor.ok());
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0"));
    ASSERT_TRUE(QFile::link(sensor.device(), link));
    RunningCli first({QStringLiteral("--device"), link, QStringLiteral("poll"), QStringLiteral("--count"),
                      QStringLiteral("0"), QStringLiteral("--interval"), QStringLiteral("100")});
    ASSERT_TRUE(first.awaitOut(1)) << first.err().toStdString();

    const CliRun second =
        clitest::runCli({QStringLiteral("--device"), sensor.device(), QStringLiteral("poll")});
    EXPECT_EQ(second.exitCode, 4) << second.out.toStdString();
    EXPECT_TRUE(second.out.isEmpty()) << second.out.toStdString();
    EXPECT_TRUE(second.err.contains(QStringLiteral("Held by tr58h61-cli"))) << second.err.toStdString();
}

// The serial devices by what they are: each with the window's COM number that opens it.
TEST(Ports, ListsEachDeviceWithTheComNumberThatOpensIt)
{
    application();
    CliRun run =
        clitest::runCli({QStringLiteral("ports"), QStringLiteral("--format"), QStringLiteral("csv")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QStringList lines = run.lines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("port,device,by-id,manufacturer,product,serial"));
    if (lines.isEmpty())
        GTEST_SKIP() << "this machine has no serial device";
    const QString device = lines.first().split(QLatin1Char(','))[1];

    // COM7 named to the first device, every other COM number to none.
    QProcessEnvironment env = clitest::cleanEnvironment();
    for (int port = 1; port <= 16; ++port)
        env.insert(QStringLiteral("TR58H61_COM%1").arg(port), QStringLiteral("/dev/ttyUSB-t58-absent"));
    env.insert(QStringLiteral("TR58H61_COM7"), device);
    run = clitest::runCli({QStringLiteral("ports"), QStringLiteral("--format"), QStringLiteral("csv")}, env);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (const QString& line : run.lines().mid(1)) {
        const QStringList cells = line.split(QLatin1Char(','));
        ASSERT_EQ(cells.size(), 6) << line.toStdString();
        EXPECT_EQ(cells[0], cells[1] == device ? QStringLiteral("COM7") : QString()) << line.toStdString();
    }
    run = clitest::runCli({QStringLiteral("ports")}, env);
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("COM7  ") + device)) << run.out.toStdString();
}

// A device the system does not list as serial, named in TR58H61_COM<n> (a pseudo-terminal, a
// link): listed as the window's port list opens it, once, under the device it resolves to.
TEST(Ports, ListsTheDevicesNamedForAComNumber)
{
    application();
    SimProgram sensor;
    ASSERT_TRUE(sensor.ok());
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("sensor"));
    ASSERT_TRUE(QFile::link(sensor.device(), link));
    const QString device = QFileInfo(sensor.device()).canonicalFilePath();
    QProcessEnvironment env = clitest::cleanEnvironment();
    env.insert(QStringLiteral("TR58H61_COM5"), link);
    env.insert(QStringLiteral("TR58H61_COM9"), QStringLiteral("/dev/ttyUSB-t58-absent"));
    const CliRun run =
        clitest::runCli({QStringLiteral("ports"), QStringLiteral("--format"), QStringLiteral("csv")}, env);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.lines().filter(QStringLiteral("COM5,") + device + QLatin1Char(',')).size(), 1)
        << run.out.toStdString();
    EXPECT_TRUE(run.lines().filter(QStringLiteral("COM9")).isEmpty()) << run.out.toStdString();
}

} // namespace
