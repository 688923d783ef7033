// SPDX-License-Identifier: GPL-3.0-or-later
// The reference reads and the two calibration loops end to end against the simulated sensor:
// read the raw values, compute, write, and poll.

#include "core/numbers/number_rules.h"
#include "core/port/form_vars.h"
#include "window_harness.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <array>
#include <cmath>

namespace {

// Drives the window's calibration buttons against a simulated sensor and checks that later polls
// show the physical value that was set. The path is to set the sensor, read raw values into
// fields, compute, write the rows and poll once. Order matters, because a read takes what the
// sensor holds at that moment. A read-out that is no number becomes -1e9 here, which no tolerance
// accepts.
double numberIn(const QLineEdit* field)
{
    return num::parseNumber(field->text()).value_or(-1e9);
}

} // namespace

class CalibLoopTest : public QObject
{
    Q_OBJECT

private slots:
    void referenceReadsAskForTheRawValueAndFillTheirOwnField()
    {
        WindowHarness w;
        w.sensor().setResistance(100.0);
        QVERIFY(w.clickAndAwaitAnswer(w.ui().txtRead100));
        QCOMPARE(w.ui().txtCommand->text(), QStringLiteral("01 03 00 18 00 01 04 0D "));
        // Both buttons send the same request, so the bytes cannot tell the answers apart;
        // ReadTarget does, 34 for txtRB and 33 for txtRA.
        QCOMPARE(w.vars().ReadTarget, std::int16_t(34));
        // Seven bytes answer a one-register Modbus read: station, function, byte count, two data
        // bytes and two of checksum.
        QCOMPARE(w.vars().ExpectLen, std::int16_t(7));
        QCOMPARE(w.ui().txtRB->text(), QString::number(sim::rawPt100ForResistance(100.0)));
        QCOMPARE(w.ui().txtRA->text(), QStringLiteral("0"));

        w.sensor().setResistance(119.4);
        QVERIFY(w.clickAndAwaitAnswer(w.ui().cmdRead0));
        QCOMPARE(w.ui().txtCommand->text(), QStringLiteral("01 03 00 18 00 01 04 0D "));
        QCOMPARE(w.vars().ReadTarget, std::int16_t(33));
        QCOMPARE(w.ui().txtRA->text(), QString::number(sim::rawPt100ForResistance(119.4)));
        QCOMPARE(w.ui().txtRB->text(), QString::number(sim::rawPt100ForResistance(100.0)));
        QVERIFY(w.messages().empty());
    }

    void temperatureLoopCalibratesTheSensor()
    {
        WindowHarness w;
        w.sensor().setResistance(100.0);
        QVERIFY(w.clickAndAwaitAnswer(w.ui().txtRead100));
        w.sensor().setResistance(119.4);
        QVERIFY(w.clickAndAwaitAnswer(w.ui().cmdRead0));
        // RL belongs with the raw value read at 100 ohms and RH with the one read at 119.4, so
        // these texts must repeat the resistances set above.
        w.ui().txtRL->setText(QStringLiteral("100"));
        w.ui().TXTRH->setText(QStringLiteral("119.4"));
        w.ui().cmdCatalute->click();
        QVERIFY(w.messages().empty());
        // Slope and offset stand in rows 20 and 21 and go to registers 22 and 23, hence row + 2
        // below.
        for (int row : {20, 21}) {
            QVERIFY(w.clickAndAwaitAnswer(w.ui().cmdSet[row]));
            QCOMPARE(QString::number(w.sensor().readRegister(row + 2)), w.ui().txtsetValue[row]->text());
        }

        for (double celsius : {0.0, 21.3, 50.0, 87.6}) {
            w.sensor().setTemperature(celsius);
            QVERIFY(w.clickAndAwaitAnswer(w.ui().comDoOnce));
            const double shown = numberIn(w.ui().txtValue[1]);
            // The extra 1e-9 keeps a deviation of exactly 0.1 from failing through binary
            // rounding.
            QVERIFY2(std::fabs(shown - celsius) <= 0.1 + 1e-9,
                     qPrintable(QStringLiteral("%1 shown for %2").arg(shown).arg(celsius)));
        }
        QVERIFY(w.messages().empty());
    }

    void moistureLoopCalibratesTheSensor()
    {
        WindowHarness w;
        const std::array<double, 6> points{0, 10, 20, 30, 45, 60};
        for (int k = 0; k < 6; ++k) {
            w.sensor().setMoisture(points[k]);
            // Button 3 + k fills voltage row 8 + k, and the matching moisture goes into row 14 +
            // k; for k = 2 that is button 5 with rows 10 and 16.
            QVERIFY(w.clickAndAwaitAnswer(w.ui().cmdREADV[3 + k]));
            QCOMPARE(w.ui().txtsetValue[8 + k]->text(),
                     QString::number(sim::rawVoltageForMoisture(points[k])));
            w.ui().txtsetValue[14 + k]->setText(QString::number(points[k]));
        }
        w.ui().cmdCalcute->click();
        QVERIFY(w.messages().empty());
        // The five coefficients, six voltages and six moistures are written before polling; rows 5
        // to 7 are left as they are.
        for (int row : {0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19})
            QVERIFY(w.clickAndAwaitAnswer(w.ui().cmdSet[row]));

        // Exact at the points; between them the line stands in for the sensor's curve.
        const struct
        {
            double percent;
            double tolerance;
        } checks[] = {{0, 0.1},  {10, 0.2}, {20, 0.2}, {30, 0.2},   {45, 0.2},
                      {60, 0.2}, {5, 1.0},  {25, 1.0}, {37.5, 1.0}, {52.5, 1.0}};
        for (const auto& check : checks) {
            w.sensor().setMoisture(check.percent);
            QVERIFY(w.clickAndAwaitAnswer(w.ui().comDoOnce));
            const double shown = numberIn(w.ui().txtValue[0]);
            QVERIFY2(std::fabs(shown - check.percent) <= check.tolerance + 1e-9,
                     qPrintable(QStringLiteral("%1 shown for %2").arg(shown).arg(check.percent)));
        }
        QVERIFY(w.messages().empty());
    }
};

QTEST_MAIN(CalibLoopTest)
#include "calib_loop_test.moc"
