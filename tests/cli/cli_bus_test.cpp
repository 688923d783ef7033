// SPDX-License-Identifier: GPL-3.0-or-later
// Several sensors with tr58h61-cli, as an installer and a production line meet them: the one
// sensor found at any rate, a bus of stations polled in turn, and sensors commissioned one after
// another from a recipe while the simulator program swaps them on the line.

#include "cli_processes.h"
#include "qt_printers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <set>
#include <sys/mount.h>
#include <unistd.h>

using clitest::application;
using clitest::CliRun;
using clitest::runCli;
using clitest::SimProgram;

namespace {

QStringList words(const char* line)
{
    return QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The CSV rows' values of one column, the header left out.
QStringList column(const CliRun& run, int index)
{
    QStringList values;
    const QStringList lines = run.lines();
    for (int i = 1; i < lines.size(); ++i)
        values << lines[i].split(QLatin1Char(',')).value(index);
    return values;
}

class CliBus : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { application(); }

    void start(const char* simArguments)
    {
        m_sim = std::make_unique<SimProgram>(words(simArguments));
        ASSERT_TRUE(m_sim->ok()) << "the simulator program did not start";
    }
    CliRun cli(const char* line)
    {
        return runCli(QStringList{QStringLiteral("--device"), m_sim->device()} + words(line));
    }

    std::unique_ptr<SimProgram> m_sim;
};

struct FindCase
{
    int baud;
    int address;
};

void PrintTo(const FindCase& c, std::ostream* out)
{
    *out << c.address << " at " << c.baud;
}

class CliFind : public CliBus, public ::testing::WithParamInterface<FindCase>
{
};

TEST_P(CliFind, FindsTheSensorAtItsRateInEachFormat)
{
    const QByteArray sim =
        QStringLiteral("--address %1 --sensor-baud %2").arg(GetParam().address).arg(GetParam().baud).toUtf8();
    start(sim.constData());
    const CliRun json = cli("find --format json");
    EXPECT_EQ(json.exitCode, 0) << json.err.toStdString();
    EXPECT_EQ(json.out,
              QStringLiteral("{\"address\":%1,\"baud\":%2}\n").arg(GetParam().address).arg(GetParam().baud));
    const CliRun csv = cli("find --format csv");
    EXPECT_EQ(csv.out, QStringLiteral("address,baud\n%1,%2\n").arg(GetParam().address).arg(GetParam().baud));
    const CliRun text = cli("find");
    EXPECT_EQ(text.out, QStringLiteral("address %1 at %2 Bd\n").arg(GetParam().address).arg(GetParam().baud));
}

INSTANTIATE_TEST_SUITE_P(Rates, CliFind,
                         ::testing::Values(FindCase{4800, 1}, FindCase{9600, 58}, FindCase{14400, 133},
                                           FindCase{19200, 247}));

TEST_F(CliBus, FindTriesTheRatesGivenOnly)
{
    start("--address 9 --sensor-baud 19200");
    EXPECT_EQ(cli("find --bauds 4800,9600").exitCode, 1);
    EXPECT_EQ(cli("find --bauds 4800,19200 --format csv").out, QStringLiteral("address,baud\n9,19200\n"));
}

TEST_F(CliBus, FindWithNoSensorAtAnyRateFails)
{
    start("--sensor-baud 1200"); // no rate find tries
    const CliRun run = cli("find");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_FALSE(run.err.isEmpty());
}

TEST_F(CliBus, FindWithTwoSensorsReportsTheAnswerGarbled)
{
    start("--address 3 --address 4");
    const CliRun run = cli("find");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains(QStringLiteral("garbled"))) << run.err.toStdString();
}

// Five stations: 2 silent, 3 slow but within the time-out, 4 with a bad CRC; each of the others at
// a moisture of its own, so that a row shows which sensor it came from.
const char* const kBus = "--address 1 --moisture 10 --address 2 --fault no-answer --address 3 --moisture 30 "
                         "--fault slow=60 --address 4 --fault bad-crc --address 5 --moisture 50 --baud 9600";

TEST_F(CliBus, PollOfABusGivesCompleteRowsInOrderForTheStationsThatAnswer)
{
    start(kBus);
    const CliRun csv = cli("poll --station 1-5 --count 3 --interval 0 --format csv");
    EXPECT_EQ(csv.exitCode, 1);
    ASSERT_EQ(csv.lines().size(), 10) << csv.out.toStdString() << csv.err.toStdString();
    EXPECT_EQ(csv.lines().front(), QStringLiteral("time,station,moisture,temperature"));
    EXPECT_EQ(column(csv, 1), words("1 3 5 1 3 5 1 3 5"));
    // Each station's reading is its own and the same every round.
    const QStringList moisture = column(csv, 2);
    EXPECT_EQ(moisture.mid(0, 3), moisture.mid(3, 3));
    EXPECT_EQ(moisture.mid(0, 3), moisture.mid(6, 3));
    EXPECT_EQ(QSet<QString>(moisture.begin(), moisture.begin() + 3).size(), 3);
    const QStringList times = column(csv, 0);
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    // The silent station and the spoilt one are each reported every round.
    EXPECT_EQ(csv.err.count(QStringLiteral("station 2")), 3) << csv.err.toStdString();
    EXPECT_EQ(csv.err.count(QStringLiteral("station 4")), 3) << csv.err.toStdString();

    const CliRun json = cli("poll --station 5,1 --format json");
    EXPECT_EQ(json.exitCode, 0) << json.err.toStdString();
    ASSERT_EQ(json.lines().size(), 2);
    EXPECT_EQ(
        QJsonDocument::fromJson(json.lines()[0].toUtf8()).object().value(QStringLiteral("station")).toInt(),
        5);
    EXPECT_EQ(
        QJsonDocument::fromJson(json.lines()[1].toUtf8()).object().value(QStringLiteral("station")).toInt(),
        1);
}

TEST_F(CliBus, AStationThatStaysSilentIsDroppedAfterTheRoundsGiven)
{
    start(kBus);
    const CliRun text = cli("poll --station 1-5 --count 4 --interval 0 --drop-after 2");
    EXPECT_EQ(text.exitCode, 1);
    // One line a round; from the third round on, stations 2 and 4 are no longer asked.
    ASSERT_EQ(text.lines().size(), 4) << text.out.toStdString() << text.err.toStdString();
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const QString& line = text.lines()[k];
        for (const char* station : {"station 1 ", "station 3 ", "station 5 "})
            EXPECT_TRUE(line.contains(QString::fromLatin1(station))) << line.toStdString();
        EXPECT_EQ(line.contains(QStringLiteral("station 2 -")), k < 2) << line.toStdString();
        EXPECT_EQ(line.contains(QStringLiteral("station 4 -")), k < 2) << line.toStdString();
    }
    EXPECT_EQ(text.err.count(QStringLiteral("no longer asked")), 2) << text.err.toStdString();
}

TEST_F(CliBus, ReadReadAllAndVoltageGoThroughTheListStationByStation)
{
    start("--address 1 --address 2 --address 7");
    ASSERT_EQ(cli("write 22 20000 --station 2").exitCode, 0);
    const CliRun read = cli("read 22 --station 7,2,1 --format csv");
    EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
    EXPECT_EQ(
        read.out,
        QStringLiteral("station,register,value,raw\n7,22,19617,19617\n2,22,20000,20000\n1,22,19617,19617\n"));
    const CliRun all = cli("read-all --station 1,2 --format csv");
    EXPECT_EQ(all.exitCode, 0) << all.err.toStdString();
    EXPECT_EQ(all.lines().size(), 41);
    EXPECT_EQ(column(all, 0).count(QStringLiteral("2")), 20);
    const CliRun voltage = cli("voltage 24 29 --station 1-2");
    EXPECT_EQ(voltage.exitCode, 0) << voltage.err.toStdString();
    ASSERT_EQ(voltage.lines().size(), 4);
    EXPECT_TRUE(voltage.lines()[3].startsWith(QStringLiteral("station 2: register 29: ")));
    // A station that does not answer fails the run; the others are still read.
    const CliRun missing = cli("read 2 --station 1,3,7 --format csv");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, QStringLiteral("station,register,value,raw\n1,2,1.000,1000\n7,2,1.000,1000\n"));
}

TEST_F(CliBus, ScanTriesEachRateGiven)
{
    start("--address 5 --sensor-baud 4800 --address 9 --sensor-baud 19200");
    const CliRun run = cli("scan --from 1 --to 10 --bauds 4800,9600,19200 --format csv");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.lines().size(), 3) << run.out.toStdString();
    EXPECT_TRUE(run.lines()[1].startsWith(QStringLiteral("4800,5,")));
    EXPECT_TRUE(run.lines()[2].startsWith(QStringLiteral("19200,9,")));
}

struct ListRefusal
{
    const char* line;
};

void PrintTo(const ListRefusal& c, std::ostream* out)
{
    *out << c.line;
}

class CliListRefusal : public ::testing::TestWithParam<ListRefusal>
{
};

TEST_P(CliListRefusal, IsAUsageError)
{
    application();
    const CliRun run =
        runCli(QStringList{QStringLiteral("--device"), QStringLiteral("/dev/null")} + words(GetParam().line));
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CliListRefusal,
    ::testing::Values(ListRefusal{"poll --station 1,1"}, ListRefusal{"poll --station 4-2"},
                      ListRefusal{"poll --station 1,248"}, ListRefusal{"poll --station 1,,2"},
                      ListRefusal{"write 2 1 --station 1,2"}, ListRefusal{"set-address 5 --station 1-2"},
                      ListRefusal{"poll --station 1,2 --gap x"},
                      ListRefusal{"poll --station 1,2 --drop-after 0"}, ListRefusal{"find --bauds 9600,9600"},
                      ListRefusal{"find --bauds 9601"}, ListRefusal{"scan --bauds"},
                      ListRefusal{"commission"}, ListRefusal{"commission r.json --auto --once"}));

// A production line: the simulator with a control FIFO, the command line commissioning in the
// background, the test swapping the sensor each time a verdict comes.
class CliCommission : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { application(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_control = m_dir.filePath(QStringLiteral("control"));
        m_record = m_dir.filePath(QStringLiteral("commissioned.jsonl"));
        ASSERT_TRUE(m_sim.start(
            QStringLiteral(TR58H61_SIM_PROGRAM),
            {QStringLiteral("--control"), m_control, QStringLiteral("--baud"), QStringLiteral("9600")},
            QProcess::StandardOutput));
        m_device = m_sim.awaitLine(QRegularExpression(QStringLiteral("^/")));
        ASSERT_FALSE(m_device.isEmpty());
    }

    QString recipe(const QByteArray& json)
    {
        const QString path = m_dir.filePath(QStringLiteral("recipe.json"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json);
        return path;
    }

    void control(const char* line)
    {
        QFile fifo(m_control);
        ASSERT_TRUE(fifo.open(QIODevice::WriteOnly));
        fifo.write(QByteArray(line) + '\n');
    }

    // Swaps a fresh sensor onto the bench and waits until the simulator has done it.
    void swap(const char* line = "swap")
    {
        const int before = static_cast<int>(m_simErr.count(QStringLiteral("swapped")));
        control(line);
        QElapsedTimer clock;
        clock.start();
        while (m_simErr.count(QStringLiteral("swapped")) == before && clock.elapsed() < 10000) {
            m_sim.process().waitForReadyRead(50);
            m_simErr += QString::fromUtf8(m_sim.process().readAllStandardError());
        }
        ASSERT_GT(m_simErr.count(QStringLiteral("swapped")), before) << m_simErr.toStdString();
    }

    // The address of the one sensor on the bench, by the address read; the same answer twice, as
    // an answer still on its way to a killed run can spoil the first.
    int benchAddress()
    {
        QString last;
        for (int attempt = 0; attempt < 8; ++attempt) {
            const CliRun run = runCli({QStringLiteral("--device"), m_device, QStringLiteral("find"),
                                       QStringLiteral("--bauds"), QStringLiteral("9600"),
                                       QStringLiteral("--format"), QStringLiteral("csv")});
            const QString now = run.exitCode == 0 ? run.lines().value(1) : QString();
            if (!now.isEmpty() && now == last)
                return now.split(QLatin1Char(',')).value(0).toInt();
            last = now;
        }
        return 0;
    }

    // Every address the record has given out.
    std::set<int> recordedAddresses()
    {
        std::set<int> addresses;
        for (const QJsonObject& line : recordLines())
            if (line.value(QStringLiteral("new_address")).isDouble())
                addresses.insert(line.value(QStringLiteral("new_address")).toInt());
        return addresses;
    }

    // Until the simulator reports on standard error what it was told to do.
    bool simSays(const QString& what)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            m_simErr += QString::fromUtf8(m_sim.process().readAllStandardError());
            if (m_simErr.contains(what))
                return true;
            m_sim.process().waitForReadyRead(50);
        }
        return false;
    }

    std::vector<QJsonObject> recordLines()
    {
        QFile file(m_record);
        std::vector<QJsonObject> lines;
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.isEmpty())
                lines.push_back(QJsonDocument::fromJson(line).object());
        return lines;
    }
    // The one line of each sensor with its verdict (the address change has lines of its own).
    std::vector<QJsonObject> verdictLines()
    {
        std::vector<QJsonObject> verdicts;
        for (const QJsonObject& line : recordLines())
            if (line.contains(QStringLiteral("result")))
                verdicts.push_back(line);
        return verdicts;
    }

    QTemporaryDir m_dir;
    QString m_control;
    QString m_record;
    Background m_sim;
    QString m_device;
    QString m_simErr;
};

const QByteArray kRecipe = R"({ "baud": 9600,
  "address": {"next_free_from": 10},
  "parameters": {"2": "1.000", "3": "-0.001", "22": "19617", "23": "8688"},
  "verify": {"moisture": [0, 100], "temperature": [-20, 60]},
  "record": "commissioned.jsonl" })";

TEST_F(CliCommission, FiveSwappedSensorsOneOfWhichRefusesAWrite)
{
    // 12 was given out before; the recipe's record is found beside the working directory.
    {
        QFile earlier(m_record);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("{\"new_address\":12,\"result\":\"pass\"}\n");
    }
    Background cli;
    cli.process().setWorkingDirectory(m_dir.path());
    ASSERT_TRUE(cli.start(QStringLiteral(TR58H61_CLI_PROGRAM),
                          {QStringLiteral("--device"), m_device, QStringLiteral("commission"),
                           recipe(kRecipe), QStringLiteral("--auto")},
                          QProcess::StandardOutput));
    QStringList verdicts;
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const QString verdict =
            cli.awaitLine(QRegularExpression(QStringLiteral("^(sensor|no sensor)")), 30000);
        ASSERT_FALSE(verdict.isEmpty()) << cli.process().readAllStandardError().toStdString();
        verdicts << verdict;
        // The next sensor; the third of them refuses parameter writes.
        if (k < 4)
            control(k == 1 ? "swap --write-protected" : "swap");
    }
    ::kill(static_cast<pid_t>(cli.process().processId()), SIGINT);
    ASSERT_TRUE(cli.process().waitForFinished(30000));
    EXPECT_EQ(cli.process().exitCode(), 3); // a sensor failed a check

    const std::vector<QJsonObject> lines = verdictLines();
    ASSERT_EQ(lines.size(), 6u);
    std::set<int> addresses{12};
    int passed = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        const QJsonObject& line = lines[i];
        EXPECT_EQ(line.value(QStringLiteral("old_address")).toInt(), 1);
        const int address = line.value(QStringLiteral("new_address")).toInt();
        EXPECT_TRUE(addresses.insert(address).second) << address << " given twice";
        EXPECT_GE(address, 10);
        const bool pass = line.value(QStringLiteral("result")).toString() == QStringLiteral("pass");
        passed += pass;
        EXPECT_EQ(pass, i != 3);
        EXPECT_EQ(line.value(QStringLiteral("as_found")).toArray().size(), 4);
        EXPECT_EQ(line.value(QStringLiteral("written")).toArray().size(), pass ? 4 : 0);
        EXPECT_EQ(line.value(QStringLiteral("read_back")).toArray().size(), pass ? 4 : 0);
        EXPECT_EQ(line.value(QStringLiteral("reading")).isObject(), pass);
        EXPECT_EQ(line.contains(QStringLiteral("reason")), !pass);
    }
    EXPECT_EQ(passed, 4);
    EXPECT_EQ(addresses, (std::set<int>{10, 11, 12, 13, 14, 15}));
}

TEST_F(CliCommission, WithoutAutoEnterBringsTheNextSensorAndTheEndOfInputEndsTheLoop)
{
    Background cli;
    cli.process().setWorkingDirectory(m_dir.path());
    ASSERT_TRUE(
        cli.start(QStringLiteral(TR58H61_CLI_PROGRAM),
                  {QStringLiteral("--device"), m_device, QStringLiteral("commission"), recipe(kRecipe)},
                  QProcess::StandardOutput));
    const QRegularExpression verdict(QStringLiteral("^sensor at 1, now at \\d+: pass"));
    ASSERT_FALSE(cli.awaitLine(verdict, 30000).isEmpty());
    control("swap");
    ASSERT_TRUE(simSays(QStringLiteral("swapped")));
    cli.process().write("\n"); // the operator presses Enter
    ASSERT_FALSE(cli.awaitLine(verdict, 30000).isEmpty());
    cli.process().closeWriteChannel(); // no one is left to press it
    ASSERT_TRUE(cli.process().waitForFinished(30000));
    EXPECT_EQ(cli.process().exitCode(), 0);
    const std::vector<QJsonObject> lines = verdictLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].value(QStringLiteral("new_address")).toInt(), 10);
    EXPECT_EQ(lines[1].value(QStringLiteral("new_address")).toInt(), 11);
}

TEST_F(CliCommission, CtrlCDuringASensorStillWritesItsRecordLine)
{
    Background cli;
    cli.process().setWorkingDirectory(m_dir.path());
    // With --verbose each frame shows on standard error: the address change is the moment.
    ASSERT_TRUE(cli.start(QStringLiteral(TR58H61_CLI_PROGRAM),
                          {QStringLiteral("--device"), m_device, QStringLiteral("--verbose"),
                           QStringLiteral("commission"), recipe(kRecipe), QStringLiteral("--auto")},
                          QProcess::StandardError));
    ASSERT_FALSE(cli.awaitLine(QRegularExpression(QStringLiteral("^-> 01 06 0B 00")), 30000).isEmpty());
    ::kill(static_cast<pid_t>(cli.process().processId()), SIGINT);
    ASSERT_TRUE(cli.process().waitForFinished(30000));
    EXPECT_NE(cli.process().exitCode(), 0);
    const std::vector<QJsonObject> lines = verdictLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].value(QStringLiteral("result")).toString(), QStringLiteral("fail"));
    EXPECT_EQ(lines[0].value(QStringLiteral("old_address")).toInt(), 1);
    EXPECT_EQ(lines[0].value(QStringLiteral("reason")).toString(), QStringLiteral("interrupted"));
}

TEST_F(CliCommission, OnceDoesOneSensorAndRecordsIt)
{
    const CliRun run =
        runCli({QStringLiteral("--device"), m_device, QStringLiteral("commission"),
                recipe(R"({"address": 33, "parameters": {"22": "20000"}})"), QStringLiteral("--once"),
                QStringLiteral("--record"), m_record, QStringLiteral("--format"), QStringLiteral("json")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.lines().size(), 1);
    const QJsonObject verdict = QJsonDocument::fromJson(run.lines()[0].toUtf8()).object();
    EXPECT_EQ(verdict.value(QStringLiteral("new_address")).toInt(), 33);
    EXPECT_EQ(verdict.value(QStringLiteral("result")).toString(), QStringLiteral("pass"));
    EXPECT_TRUE(run.err.contains(QStringLiteral("sensors commissioned: 1 (1 passed, 0 failed)")))
        << run.err.toStdString();
    ASSERT_EQ(verdictLines().size(), 1u);
    // The sensor is at its new address with its parameter.
    const CliRun read = runCli({QStringLiteral("--device"), m_device, QStringLiteral("--station"),
                                QStringLiteral("33"), QStringLiteral("read"), QStringLiteral("22")});
    EXPECT_EQ(read.out, QStringLiteral("register 22: 20000\n"));
}

TEST_F(CliCommission, AFixedAddressThatAnswersAlreadyIsNeverGivenTwice)
{
    control("swap --address 1 --address 20 --fault no-answer:1");
    ASSERT_TRUE(simSays(QStringLiteral("swapped"))) << m_simErr.toStdString();
    // The sensor at 20 misses the address read, so the one at 1 is found alone; 20 answers the
    // poll that checks it is free.
    const CliRun run = runCli({QStringLiteral("--device"), m_device, QStringLiteral("commission"),
                               recipe(R"({"address": 20})"), QStringLiteral("--once"),
                               QStringLiteral("--record"), m_record});
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    const std::vector<QJsonObject> lines = verdictLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].value(QStringLiteral("result")).toString(), QStringLiteral("fail"));
    EXPECT_TRUE(lines[0].value(QStringLiteral("new_address")).isNull());
    const CliRun still = runCli({QStringLiteral("--device"), m_device, QStringLiteral("--station"),
                                 QStringLiteral("1"), QStringLiteral("poll")});
    EXPECT_EQ(still.exitCode, 0) << "the sensor at 1 keeps its address";
}

// A production line whose tool is killed at any moment and started again: no two sensors that
// left the bench share an address, and every address a sensor took is in the record.
TEST_F(CliCommission, KilledAtAnyMomentNeverGivesOneAddressTwice)
{
    std::vector<int> bus; // the address each sensor left the bench with
    for (int k = 0; k < 25; ++k) {
        SCOPED_TRACE(k);
        QProcess cli;
        cli.setProcessEnvironment(clitest::cleanEnvironment());
        cli.setWorkingDirectory(m_dir.path());
        cli.start(QStringLiteral(TR58H61_CLI_PROGRAM),
                  {QStringLiteral("--device"), m_device, QStringLiteral("commission"), recipe(kRecipe),
                   QStringLiteral("--auto")});
        ASSERT_TRUE(cli.waitForStarted(10000));
        // From before the first request to after the sensor is done: one sensor takes about a
        // second, most of it the time-outs of the free address's poll.
        QThread::msleep(QRandomGenerator::global()->bounded(30, 1800));
        cli.kill();
        ASSERT_TRUE(cli.waitForFinished(10000));
        const int address = benchAddress();
        ASSERT_NE(address, 0) << "no sensor on the bench answers";
        if (address != 1)
            bus.push_back(address);
        swap();
    }
    std::set<int> distinct;
    for (const int a : bus)
        EXPECT_TRUE(distinct.insert(a).second) << "address " << a << " given to two sensors";
    const std::set<int> recorded = recordedAddresses();
    for (const int a : bus)
        EXPECT_TRUE(recorded.count(a)) << "address " << a << " is on the bus but not in the record";
    EXPECT_GT(bus.size(), 3u) << "the kills came too early to test anything";
}

// A sensor that answers the address change with an exception and moves all the same: the record
// holds its new address, and the next sensor gets another.
TEST_F(CliCommission, ASensorThatRefusesTheChangeAndMovesKeepsItsAddress)
{
    swap("swap --fault moved-exception:1");
    const QStringList once{QStringLiteral("--device"),
                           m_device,
                           QStringLiteral("commission"),
                           recipe(kRecipe),
                           QStringLiteral("--once"),
                           QStringLiteral("--record"),
                           m_record};
    const CliRun odd = runCli(once);
    EXPECT_EQ(odd.exitCode, 3) << odd.err.toStdString();
    EXPECT_TRUE(odd.out.contains(QStringLiteral("yet it answers at 10"))) << odd.out.toStdString();
    ASSERT_EQ(verdictLines().size(), 1u);
    EXPECT_EQ(verdictLines()[0].value(QStringLiteral("new_address")).toInt(), 10);
    EXPECT_EQ(benchAddress(), 10);
    swap();
    const CliRun next = runCli(once);
    EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
    ASSERT_EQ(verdictLines().size(), 2u);
    EXPECT_EQ(verdictLines()[1].value(QStringLiteral("new_address")).toInt(), 11);
}

// The record's disk fills up between the line before the address change and the one after: the
// run ends with the record's own status, and the next run counts the address taken and says where
// the sensor is.
TEST_F(CliCommission, ARecordDiskFullAfterTheChangeKeepsTheAddressTaken)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root (CI runs the suite as root)";
    // The lengths of the two lines around a change, from a run on an ordinary disk.
    const QString trial = m_dir.filePath(QStringLiteral("trial.jsonl"));
    const QStringList once{QStringLiteral("--device"),   m_device,
                           QStringLiteral("commission"), recipe(kRecipe),
                           QStringLiteral("--once"),     QStringLiteral("--record")};
    ASSERT_EQ(runCli(once + QStringList{trial}).exitCode, 0);
    QFile trialFile(trial);
    ASSERT_TRUE(trialFile.open(QIODevice::ReadOnly));
    const QList<QByteArray> trialLines = trialFile.readAll().split('\n');
    ASSERT_GE(trialLines.size(), 3);
    const int before = static_cast<int>(trialLines[0].size()) + 1;
    const int after = static_cast<int>(trialLines[1].size()) + 1;
    swap();

    const QString disk = m_dir.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k"), 0)
        << std::strerror(errno);
    struct Unmount
    {
        QString path;
        ~Unmount() { ::umount2(QFile::encodeName(path).constData(), MNT_DETACH); }
    } unmount{disk};
    // The record holds one earlier line (11 taken, so that the trial's 10 is given again to this
    // sensor), and its last page has room for the first line only.
    const QString record = disk + QStringLiteral("/record.jsonl");
    const int page = 4096;
    QByteArray earlier = "{\"new_address\":11,\"note\":\"";
    const int length = page - before - after / 2;
    earlier += QByteArray(length - static_cast<int>(earlier.size()) - 3, 'x') + "\"}\n";
    {
        QFile file(record);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(earlier), earlier.size());
    }
    const QString fillerPath = disk + QStringLiteral("/filler");
    const int filler = ::open(QFile::encodeName(fillerPath).constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(filler, 0);
    const QByteArray chunk(page, 'f');
    while (::write(filler, chunk.constData(), chunk.size()) > 0) {
    }
    ::close(filler);

    const CliRun full = runCli(once + QStringList{record});
    EXPECT_EQ(full.exitCode, 5) << full.err.toStdString();
    EXPECT_TRUE(full.err.contains(QStringLiteral("No space left on device"))) << full.err.toStdString();
    EXPECT_EQ(benchAddress(), 10) << "the sensor took the change";
    QFile written(record);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("\"target\":10")) << "the line before the change is on the disk";
    written.close();

    ASSERT_TRUE(QFile::remove(fillerPath));
    const CliRun next = runCli(once + QStringList{record});
    EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
    EXPECT_TRUE(next.err.contains(QStringLiteral("a sensor answers at 10; 10 stays taken")))
        << next.err.toStdString();
    EXPECT_TRUE(next.out.contains(QStringLiteral("sensor at 10, now at 12: pass"))) << next.out.toStdString();
}

struct RecipeCase
{
    const char* name;
    const char* json;
};

void PrintTo(const RecipeCase& c, std::ostream* out)
{
    *out << c.name;
}

class CliBadRecipe : public CliCommission, public ::testing::WithParamInterface<RecipeCase>
{
};

TEST_P(CliBadRecipe, IsAUsageErrorBeforeAnythingIsSentOrRecorded)
{
    const CliRun run =
        runCli({QStringLiteral("--device"), m_device, QStringLiteral("commission"), recipe(GetParam().json),
                QStringLiteral("--once"), QStringLiteral("--record"), m_record});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_FALSE(run.err.isEmpty());
    EXPECT_FALSE(QFile::exists(m_record));
}

INSTANTIATE_TEST_SUITE_P(Cases, CliBadRecipe,
                         ::testing::Values(RecipeCase{"NoJson", "{address: 1}"},
                                           RecipeCase{"UnknownField", R"({"address": 1, "mode": 2})"},
                                           RecipeCase{"NoAddress", R"({"parameters": {}})"},
                                           RecipeCase{"BadParameter",
                                                      R"({"address": 1, "parameters": {"2": "x"}})"},
                                           RecipeCase{"EmptyRecord", R"({"address": 1, "record": ""})"}));

} // namespace
