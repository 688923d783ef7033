// SPDX-License-Identifier: GPL-3.0-or-later
// What the window says when a calibration stops, for each way it can stop.

#include "core/calib/calib_math.h"
#include "window/calib/calib_texts.h"

#include <QtTest>

namespace {

using Points = std::array<QString, 6>;

// Turns typed calibration points into a result and that result into the operator's message, with
// no window involved. Most data rows spoil one value of an otherwise good set, so the expected
// text shows which check stops the calculation; an empty text means it succeeded. The moisture
// rows replace single design points by index, while the temperature rows give all four texts.
Points designMoisture()
{
    return {QStringLiteral("0"),  QStringLiteral("21.7"), QStringLiteral("34.2"),
            QStringLiteral("40"), QStringLiteral("93.4"), QStringLiteral("100")};
}
// Index k pairs with index k of designMoisture. Neighbouring voltages must differ, since each
// segment divides by their difference.
Points designVoltage()
{
    return {QStringLiteral("0"),   QStringLiteral("168"), QStringLiteral("268"),
            QStringLiteral("322"), QStringLiteral("384"), QStringLiteral("394")};
}

} // namespace

class CalibTextsTest : public QObject
{
    Q_OBJECT

private slots:
    void moisture_data()
    {
        QTest::addColumn<int>("moisturePoint"); // -1: the design points
        QTest::addColumn<QString>("moistureText");
        QTest::addColumn<int>("voltagePoint");
        QTest::addColumn<QString>("voltageText");
        QTest::addColumn<QString>("text");
        QTest::newRow("design points") << -1 << "" << -1 << "" << QString();
        // Point 3 normally has 322; at 268 it equals point 2, so the third segment would divide by
        // 268 - 268 = 0.
        QTest::newRow("equal voltages") << -1 << "" << 3 << "268" << QStringLiteral("除数不能为零");
        // Points count from 0 here and from 1 in the message, so index 3 is told as point 4.
        QTest::newRow("empty moisture of point 3")
            << 3 << "" << -1 << "" << QStringLiteral("你输入的第4点水分值格式有误!");
        QTest::newRow("letters in voltage of point 0")
            << -1 << "" << 0 << "x" << QStringLiteral("你输入的第1点电压值格式有误!");
        QTest::newRow("blank voltage of point 5")
            << -1 << "" << 5 << " " << QStringLiteral("你输入的第6点电压值格式有误!");
        // The step 21.7 + 1e308 alone still fits a double, yet an overflow must be told here.
        QTest::newRow("overflow in the first segment")
            << 0 << "-1e308" << -1 << "" << QStringLiteral("缩放系数1计算溢出，请检查第1点和第2点的输入值");
        QTest::newRow("overflow in the last segment")
            << 5 << "1e308" << -1 << "" << QStringLiteral("缩放系数5计算溢出，请检查第5点和第6点的输入值");
    }
    void moisture()
    {
        QFETCH(int, moisturePoint);
        QFETCH(QString, moistureText);
        QFETCH(int, voltagePoint);
        QFETCH(QString, voltageText);
        QFETCH(QString, text);
        Points moisture = designMoisture();
        Points voltage = designVoltage();
        // -1 keeps the design text; the check must come before the cast, which would turn -1 into
        // a huge index.
        if (moisturePoint >= 0)
            moisture[static_cast<std::size_t>(moisturePoint)] = moistureText;
        if (voltagePoint >= 0)
            voltage[static_cast<std::size_t>(voltagePoint)] = voltageText;
        QCOMPARE(window::calibration::moistureText(calib::moistureCoefficients(moisture, voltage)), text);
    }

    void temperature_data()
    {
        QTest::addColumn<QStringList>("points"); // RL, RB, RH, RA
        QTest::addColumn<QString>("text");
        QTest::newRow("LA 500, OF 10000") << QStringList{"100", "0", "100.5", "1000"} << QString();
        // 500 - 600 is -100, not zero, but a negative difference gets the same message as a zero
        // one.
        QTest::newRow("RA below RB") << QStringList{"100", "600", "119.4", "500"}
                                     << QStringLiteral("除数不能为零");
        QTest::newRow("empty RL") << QStringList{"", "0", "119.4", "600"}
                                  << QStringLiteral("你输入的低温点电阻值格式有误!");
        QTest::newRow("letters in RB")
            << QStringList{"100", "b", "119.4", "600"} << QStringLiteral("你输入的低温点电压参数值格式有误!");
        QTest::newRow("letters in RH")
            << QStringList{"100", "0", "RH", "600"} << QStringLiteral("你输入的高温点电阻值格式有误!");
        QTest::newRow("empty RA") << QStringList{"100", "0", "119.4", ""}
                                  << QStringLiteral("你输入的高温点电压参数值格式有误!");
        // 1e308 - (-1e308) is 2e308, above the largest double of about 1.8e308.
        QTest::newRow("slope overflows") << QStringList{"-1e308", "0", "1e308", "1"}
                                         << QStringLiteral("斜率LA计算溢出，请检查低温点和高温点的输入值");
        // The resistances are equal, so the slope is 0 / 1 = 0 and only the offset grows too
        // large.
        QTest::newRow("offset overflows") << QStringList{"1e300", "0", "1e300", "1"}
                                          << QStringLiteral("偏移量OF计算溢出，请检查高温点的输入值");
    }
    void temperature()
    {
        QFETCH(QStringList, points);
        QFETCH(QString, text);
        QCOMPARE(window::calibration::temperatureText(
                     calib::temperatureCalibration(points[0], points[1], points[2], points[3])),
                 text);
    }
};

QTEST_GUILESS_MAIN(CalibTextsTest)
#include "calib_texts_test.moc"
