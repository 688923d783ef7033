// SPDX-License-Identifier: GPL-3.0-or-later
// The line's statistics window: opened from the right-click menu, following the window's own
// requests as they end, cleared by Reset, and counting a faulty sensor as the command line and the
// station count it.

#include "cli/cli_processes.h"
#include "echo_relay.h"
#include "sim/fault.h"
#include "window_harness.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const char* const kCountNames[] = {"lblRequests",   "lblAnswered",       "lblTimeouts", "lblCrcErrors",
                                   "lblExceptions", "lblForeignAnswers", "lblEchoes"};

// The simulator's own fault options, as its --fault takes them.
std::vector<sim::FaultPlan> faultsOf(const QStringList& options)
{
    std::vector<sim::FaultPlan> plans;
    for (const QString& option : options) {
        sim::FaultPlan plan;
        std::string error;
        if (!sim::parseFaultPlan(option.toStdString(), plan, error))
            qFatal("%s", error.c_str());
        plans.push_back(plan);
    }
    return plans;
}

QStringList simArguments(const QStringList& faults)
{
    QStringList arguments;
    for (const QString& fault : faults)
        arguments << QStringLiteral("--fault") << fault;
    return arguments;
}

// The statistics window as the operator opens it: a right-click on the main window, the entry.
QWidget* openStatistics(WindowHarness& w)
{
    QMenu* menu = rightClick(w.ui().frmMain->findChild<QLabel*>(QStringLiteral("Label3")));
    if (!menu)
        return nullptr;
    auto* entry = menu->findChild<QAction*>(QStringLiteral("lineStatistics"));
    if (!entry || !chooseFromMenu(menu, entry->text()))
        return nullptr;
    QWidget* found = nullptr;
    const bool opened = QTest::qWaitFor(
        [&found] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == QLatin1String("StatsWindow") && top->isVisible())
                    found = top;
            return found != nullptr;
        },
        3000);
    return opened ? found : nullptr;
}

QString shown(QWidget* statistics, const char* name)
{
    auto* label = statistics->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("(no %1)").arg(QLatin1String(name));
}

QStringList counts(QWidget* statistics)
{
    QStringList values;
    for (const char* name : kCountNames)
        values << shown(statistics, name);
    return values;
}

// Asks for one reading `times` times, each once the one before has ended in the statistics.
bool pollOnce(WindowHarness& w, QWidget* statistics, int times)
{
    for (int k = 0; k < times; ++k) {
        const int before = shown(statistics, "lblRequests").toInt();
        QTest::mouseClick(w.ui().comDoOnce, Qt::LeftButton);
        if (!w.waitFor([&] { return shown(statistics, "lblRequests").toInt() == before + 1; }, 5000))
            return false;
    }
    return true;
}

// One row of `tr58h61-station --status`: answered, timeouts, crc, except, foreign, echoes.
QStringList stationRow(const QString& status, const QString& line)
{
    for (const QString& row : status.split(QLatin1Char('\n'))) {
        const QStringList fields = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() == 11 && fields[0] == line)
            return fields.mid(3, 6);
    }
    return {};
}

} // namespace

class StatsWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void theMenuEntryOpensItAndResetClearsIt()
    {
        WindowHarness w;
        QVERIFY(w.activate());
        QVERIFY(w.clickAndAwaitAnswer(w.ui().comDoOnce));
        QVERIFY(w.clickAndAwaitAnswer(w.ui().comDoOnce));
        QWidget* statistics = openStatistics(w);
        QVERIFY(statistics);
        QTRY_COMPARE(counts(statistics), (QStringList{"2", "2", "0", "0", "0", "0", "0"}));
        QVERIFY(shown(statistics, "lblResponseMedian").endsWith(QStringLiteral(" ms")));
        QVERIFY(shown(statistics, "lblResponseP99").endsWith(QStringLiteral(" ms")));

        QTest::mouseClick(statistics->findChild<QPushButton*>(QStringLiteral("cmdReset")), Qt::LeftButton);
        QCOMPARE(counts(statistics), (QStringList{"0", "0", "0", "0", "0", "0", "0"}));
        QCOMPARE(shown(statistics, "lblResponseMedian"), QStringLiteral("-"));
        QCOMPARE(shown(statistics, "lblResponseP99"), QStringLiteral("-"));

        // It follows the line while open, and counts on while closed.
        QVERIFY(pollOnce(w, statistics, 1));
        QCOMPARE(shown(statistics, "lblAnswered"), QStringLiteral("1"));
        statistics->close();
        QVERIFY(w.clickAndAwaitAnswer(w.ui().comDoOnce));
        QCOMPARE(openStatistics(w), statistics);
        QTRY_COMPARE(shown(statistics, "lblAnswered"), QStringLiteral("2"));
    }

    // Each fault where the checked master counts it, though the window itself takes what comes.
    void eachFaultCountsWhereTheMasterCountsIt_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("expected"); // requests, answered, time-outs, CRC, exceptions,
                                                   // other station, echoes
        QTest::newRow("none") << QString() << QStringList{"1", "1", "0", "0", "0", "0", "0"};
        QTest::newRow("no answer") << "no-answer" << QStringList{"1", "0", "1", "0", "0", "0", "0"};
        QTest::newRow("bad CRC") << "bad-crc" << QStringList{"1", "0", "0", "1", "0", "0", "0"};
        // Shorter than a read's answer: the window never hears it, the count does.
        QTest::newRow("exception") << "exception=2" << QStringList{"1", "0", "0", "0", "1", "0", "0"};
        QTest::newRow("other station") << "wrong-station" << QStringList{"1", "0", "1", "0", "0", "1", "0"};
        QTest::newRow("half an answer") << "truncated" << QStringList{"1", "0", "1", "0", "0", "0", "0"};
    }

    void eachFaultCountsWhereTheMasterCountsIt()
    {
        QFETCH(QString, fault);
        QFETCH(QStringList, expected);
        WindowHarness w;
        QVERIFY(w.activate());
        QWidget* statistics = openStatistics(w);
        QVERIFY(statistics);
        if (!fault.isEmpty())
            w.sensor().setFaults(faultsOf({fault + QStringLiteral(":1")}));
        QVERIFY(pollOnce(w, statistics, 1));
        QCOMPARE(counts(statistics), expected);
    }

    // A two-wire adapter that hears itself: each copy of a request is counted, the answers too.
    void anEchoingLineCountsItsEchoes()
    {
        sim::SimulatedSensor sensor;
        QVERIFY(sensor.start());
        EchoRelay relay(sensor.devicePath());
        QVERIFY(relay.ok());
        HarnessOptions options;
        options.device = relay.devicePath();
        options.startSensor = false;
        WindowHarness w(options);
        QVERIFY(w.activate());
        QWidget* statistics = openStatistics(w);
        QVERIFY(statistics);
        QVERIFY(pollOnce(w, statistics, 3));
        QCOMPARE(counts(statistics), (QStringList{"3", "3", "0", "0", "0", "0", "3"}));
    }

    // The same faults, the same counts: the window, the command line and the station each ask one
    // simulated sensor that answers five times with a bad CRC, then not three times, then well.
    void countsAsTheCommandLineAndTheStationDo()
    {
        const QStringList faults{QStringLiteral("bad-crc:5"), QStringLiteral("no-answer:3")};
        const QStringList window{"10", "2", "3", "5", "0", "0", "0"};

        clitest::SimProgram forWindow(simArguments(faults));
        QVERIFY(forWindow.ok());
        HarnessOptions options;
        options.startSensor = false;
        options.device = forWindow.device().toStdString();
        WindowHarness w(options);
        QVERIFY(w.activate());
        QWidget* statistics = openStatistics(w);
        QVERIFY(statistics);
        QVERIFY(pollOnce(w, statistics, 10));
        QCOMPARE(counts(statistics), window);

        clitest::SimProgram forCli(simArguments(faults));
        QVERIFY(forCli.ok());
        const clitest::CliRun cli = clitest::runCli(
            {"--device", forCli.device(), "--retries", "0", "poll", "--count", "10", "--interval", "0"});
        const QRegularExpressionMatch said =
            QRegularExpression(
                QStringLiteral("(\\d+) requests: answered (\\d+), time-outs (\\d+), CRC errors "
                               "(\\d+), exceptions (\\d+), other stations (\\d+), echoes (\\d+)"))
                .match(cli.statistics);
        QVERIFY2(said.hasMatch(), qPrintable(cli.err));
        QCOMPARE(said.capturedTexts().mid(1), window);

        // The station polls on: its answers grow, its faults stay those of the first eight polls.
        clitest::SimProgram forStation(simArguments(faults));
        QVERIFY(forStation.ok());
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString config = folder.filePath(QStringLiteral("station.yaml"));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // No broker listens: the readings wait in the queue, the counts are kept all the same.
        file.write(QStringLiteral("name: gh\nmqtt:\n  host: 127.0.0.1\n  port: %1\nstate_directory: %2\n"
                                  "lines:\n  - name: bus1\n    device: %3\n    stations: \"1\"\n"
                                  "    interval_ms: 100\n    retries: 0\n    offline_interval_ms: 100\n")
                       .arg(freeLoopbackPort())
                       .arg(folder.filePath(QStringLiteral("state")), forStation.device())
                       .toUtf8());
        file.close();
        Background station;
        QVERIFY(station.start(QStringLiteral(TR58H61_STATION_PROGRAM), {QStringLiteral("--config"), config},
                              QProcess::StandardError));
        QStringList row;
        const bool answered = w.waitFor(
            [&] {
                const ProgramRun status =
                    runProgram(QStringLiteral(TR58H61_STATION_PROGRAM),
                               {QStringLiteral("--config"), config, QStringLiteral("--status")});
                row = stationRow(status.outText(), QStringLiteral("bus1"));
                return !row.isEmpty() && row[0].toInt() >= 1;
            },
            20000);
        QVERIFY2(answered, qPrintable(row.join(QLatin1Char(' '))));
        station.stop();
        QCOMPARE(row.mid(1), window.mid(2));
    }
};

QTEST_MAIN(StatsWindowTest)
#include "stats_window_test.moc"
