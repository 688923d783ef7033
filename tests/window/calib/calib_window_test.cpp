// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration buttons in the window: the computations into their fields, the reset, and a
// reference read on a closed port.

#include "core/port/form_vars.h"
#include "core/port/ms_comm.h"
#include "window/main/lamp.h"
#include "window_harness.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using window::appTitle;
using window::Controls;
using window::frontLamp;
using window::Lamp;
using window::MessageIcon;

namespace {

// Presses the calibration buttons in a fresh window and compares fields, messages and the sensor's
// request count. cmdCalcute takes voltages from rows 8 to 13 and moistures from rows 14 to 19 and
// puts five coefficients into rows 0 to 4; cmdCatalute puts slope and offset into rows 20 and 21.
// The moisture calculation stops at the first bad segment and keeps the earlier results, while the
// temperature one changes both fields or neither. Computing sends nothing, and a reference read
// needs an open port.
const QString kZeroDivisor = QStringLiteral("除数不能为零");
const QString kPortClosed = QStringLiteral("打开串口出错，请确定串口是否已被占用");

// Takes count rows from first on, so 20 and 2 give rows 20 and 21; the caller must keep the range
// within txtsetValue.
QStringList texts(const Controls& ui, int first, int count)
{
    QStringList result;
    for (int i = first; i < first + count; ++i)
        result << ui.txtsetValue[i]->text();
    return result;
}

} // namespace

class CalibWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void coefficientsOfTheDesignPoints()
    {
        WindowHarness w;
        w.ui().cmdCalcute->click();
        // A coefficient is ten times the moisture step over the voltage step: 21.7 / 168 * 10 =
        // 1.291667, then (34.2 - 21.7) / (268 - 168) * 10 = 1.25. The fourth is 8.6129032 in exact
        // arithmetic, so its expected last digit also pins the rounding.
        QCOMPARE(texts(w.ui(), 0, 5), (QStringList{"1.291667", "1.25", "1.074074", "8.612904", "6.6"}));
        QVERIFY(w.messages().empty());
        QVERIFY(w.awaitFollowUp());
        // The one request is counted after awaitFollowUp; a request sent by the button itself
        // would raise the count.
        QCOMPARE(w.sensor().requestsSeen(), std::size_t(1));
    }

    void coefficientsStopAtTheFirstSegmentThatCannotBeComputed_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Row 11 is the voltage of point 3 (8 + 3) and row 17 below is its moisture (14 + 3); both
        // spoil the third segment, between points 2 and 3.
        QTest::newRow("equal voltages at points 2 and 3") << 11 << "268" << kZeroDivisor;
        QTest::newRow("empty moisture of point 3")
            << 17 << "" << QStringLiteral("你输入的第4点水分值格式有误!");
    }

    void coefficientsStopAtTheFirstSegmentThatCannotBeComputed()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QString, message);
        WindowHarness w;
        w.ui().txtsetValue[row]->setText(text);
        w.ui().cmdCalcute->click();
        // The two segments before keep their new values, the rest their design texts.
        QCOMPARE(texts(w.ui(), 0, 5), (QStringList{"1.291667", "1.25", "100", "0", "1"}));
        QCOMPARE(w.messageTexts(), QStringList{message});
        // A failed QCOMPARE leaves the test, so messages()[0] is reached only when there is
        // exactly one message.
        QCOMPARE(w.messages()[0].caption, appTitle());
    }

    // Inputs near the limits of a double overflow a step: no coefficient is made up, the operator
    // is told once which one, and the segments before it keep their new values as for a zero step.
    void overflowLeavesTheCoefficientAndTellsOnce_data()
    {
        QTest::addColumn<QStringList>("typed"); // row, text, row, text...
        QTest::addColumn<QStringList>("coefficients");
        QTest::addColumn<QString>("message");
        // The first step is 2e308, beyond a double, so all five rows keep the texts the window
        // starts with.
        QTest::newRow("points 0 and 1 at -1e308 and 1e308")
            << QStringList{"14", "-1e308", "15", "1e308"} << QStringList{"1.0000", "0.00", "100", "0", "1"}
            << QStringLiteral("缩放系数1计算溢出，请检查第1点和第2点的输入值");
        // Row 16 is the moisture of point 2, so the first segment is still computed and the second
        // one fails.
        QTest::newRow("point 2 at 1e308")
            << QStringList{"16", "1e308"} << QStringList{"1.291667", "0.00", "100", "0", "1"}
            << QStringLiteral("缩放系数2计算溢出，请检查第2点和第3点的输入值");
    }
    void overflowLeavesTheCoefficientAndTellsOnce()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, coefficients);
        QFETCH(QString, message);
        WindowHarness w;
        for (int i = 0; i + 1 < typed.size(); i += 2)
            w.typeInto(w.ui().txtsetValue[typed[i].toInt()], typed[i + 1]);
        w.ui().cmdCalcute->click();
        QCOMPARE(texts(w.ui(), 0, 5), coefficients);
        QCOMPARE(w.messageTexts(), QStringList{message});
        QCOMPARE(w.messages()[0].caption, appTitle());
        QVERIFY(w.messages()[0].icon == MessageIcon::None);
    }

    void slopeAndOffset_data()
    {
        QTest::addColumn<QStringList>("points"); // RL, RB, RH, RA
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<QString>("message");
        QTest::newRow("design texts")
            << QStringList{"100", "0", "119.4", "0"} << QStringList{"19617", "8688"} << kZeroDivisor;
        QTest::newRow("RA below RB") << QStringList{"100", "600", "119.4", "500"}
                                     << QStringList{"19617", "8688"} << kZeroDivisor;
        QTest::newRow("letters in RH") << QStringList{"100", "0", "x", "600"} << QStringList{"19617", "8688"}
                                       << QStringLiteral("你输入的高温点电阻值格式有误!");
        QTest::newRow("RL -1e308, RH 1e308")
            << QStringList{"-1e308", "0", "1e308", "1"} << QStringList{"19617", "8688"}
            << QStringLiteral("斜率LA计算溢出，请检查低温点和高温点的输入值");
        // The slope would come out as 0, but its field keeps 19617: a failing offset holds back
        // the slope too.
        QTest::newRow("offset beyond single precision")
            << QStringList{"1e300", "0", "1e300", "1"} << QStringList{"19617", "8688"}
            << QStringLiteral("偏移量OF计算溢出，请检查高温点的输入值");
        // The slope 0.5 / 1000 = 0.0005 is shown times 1000000 as 500; the offset 100.5 - 0.0005 *
        // 1000 = 100 is shown times 100 as 10000.
        QTest::newRow("LA 500, OF 10000")
            << QStringList{"100", "0", "100.5", "1000"} << QStringList{"500", "10000"} << QString();
    }

    void slopeAndOffset()
    {
        QFETCH(QStringList, points);
        QFETCH(QStringList, results);
        QFETCH(QString, message);
        WindowHarness w;
        w.ui().txtRL->setText(points[0]);
        w.ui().txtRB->setText(points[1]);
        w.ui().TXTRH->setText(points[2]);
        w.ui().txtRA->setText(points[3]);
        w.ui().cmdCatalute->click();
        QCOMPARE(texts(w.ui(), 20, 2), results);
        QCOMPARE(w.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    void resetPutsTheNeutralValuesAndSendsNothing()
    {
        WindowHarness w;
        w.ui().Command1->click();
        QCOMPARE(texts(w.ui(), 20, 2), (QStringList{"10000", "0"}));
        QVERIFY(w.ui().txtCommand->text().isEmpty());
        QVERIFY(w.awaitFollowUp());
        QCOMPARE(w.sensor().requestsSeen(), std::size_t(1));
    }

    void referenceReadOnAClosedPortTellsAndSendsNothing()
    {
        WindowHarness w;
        w.tool().comm().setPortOpen(false);
        // A text of its own in the field shows whether the refused read touched it.
        w.ui().txtCommand->setText(QStringLiteral("earlier"));
        w.ui().cmdRead0->click();
        QCOMPARE(w.messageTexts(), QStringList{kPortClosed});
        QCOMPARE(w.vars().ReadTarget, std::int16_t(33)); // set before the port check
        QCOMPARE(w.vars().PortReady, false);
        QCOMPARE(frontLamp(w.ui()), Lamp::Red);
        QCOMPARE(w.ui().txtCommand->text(), QStringLiteral("earlier"));
        QCOMPARE(w.ui().txtRA->text(), QStringLiteral("0"));
        QCOMPARE(w.sensor().requestsSeen(), std::size_t(0));
    }
};

QTEST_MAIN(CalibWindowTest)
#include "calib_window_test.moc"
