// SPDX-License-Identifier: GPL-3.0-or-later
// The command line and the window read the same sensor alike: `tr58h61-cli --port 1 poll --count 3
// --format csv` against the simulator program prints a header and three rows whose values are
// the texts the window's read-outs show for the same sensor.

#include "cli_processes.h"
#include "core/port/form_vars.h"
#include "window_harness.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class CliWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void pollMatchesTheWindow_data();
    void pollMatchesTheWindow();
};

void CliWindowTest::pollMatchesTheWindow_data()
{
    QTest::addColumn<QString>("moisture");
    QTest::addColumn<QString>("temperature");
    QTest::newRow("design soil") << QStringLiteral("24") << QStringLiteral("18.5");
    QTest::newRow("dry and freezing") << QStringLiteral("0") << QStringLiteral("-12.5");
    QTest::newRow("saturated and hot") << QStringLiteral("100") << QStringLiteral("85");
}

void CliWindowTest::pollMatchesTheWindow()
{
    QFETCH(QString, moisture);
    QFETCH(QString, temperature);
    clitest::SimProgram sim(
        {QStringLiteral("--moisture"), moisture, QStringLiteral("--temperature"), temperature});
    QVERIFY2(sim.ok(), "the simulator program did not start");

    QProcessEnvironment env = clitest::cleanEnvironment();
    env.insert(QStringLiteral("TR58H61_COM1"), sim.device());
    const clitest::CliRun run = clitest::runCli(
        {QStringLiteral("--port"), QStringLiteral("1"), QStringLiteral("poll"), QStringLiteral("--count"),
         QStringLiteral("3"), QStringLiteral("--format"), QStringLiteral("csv")},
        env);
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.lines();
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QStringLiteral("time,station,moisture,temperature"));

    // The window on COM1, the same simulator, its "单次" pressed.
    HarnessOptions options;
    options.startSensor = false;
    options.device = sim.device().toStdString();
    WindowHarness window(options);
    QVERIFY(window.clickAndAwaitAnswer(window.ui().comDoOnce));
    const QString shownMoisture = window.ui().txtValue[0]->text();
    const QString shownTemperature = window.ui().txtValue[1]->text();
    for (int k = 1; k < 4; ++k) {
        const QStringList cells = lines[k].split(QLatin1Char(','));
        QCOMPARE(cells.size(), 4);
        QCOMPARE(cells[1], window.ui().txtStationID->text());
        QCOMPARE(cells[2], shownMoisture);
        QCOMPARE(cells[3], shownTemperature);
    }
}

QTEST_MAIN(CliWindowTest)
#include "cli_window_test.moc"
