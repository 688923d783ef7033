// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and changing the device address in the window, against the simulated sensor.

#include "core/port/form_vars.h"
#include "core/port/ms_comm.h"
#include "window/main/lamp.h"
#include "window_harness.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using window::appTitle;
using window::frontLamp;
using window::Lamp;

namespace {

// Checks reading and changing the device address through the window's own buttons and fields. Each
// test builds its own harness, presses a button, then compares the frame shown, the answer shown,
// the address fields, the lamp and the sensor's own state. Where nothing may be sent, a follow-up
// read is made and the sensor's request count must be exactly one. Frames are compared as hex
// text, so address 35 appears as 23.
HarnessOptions sensorAt(std::uint8_t address)
{
    HarnessOptions options;
    options.sensor.address = address;
    return options;
}

} // namespace

class AddressWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void readPutsTheSensorsAddressIntoBothFields()
    {
        WindowHarness w(sensorAt(35));
        QVERIFY(w.clickAndAwaitAnswer(w.ui().cmdReadAdd));
        // The request goes to FA, not to 23 hex, and the sensor at 35 still answers: the read
        // works without knowing the address.
        QCOMPARE(w.ui().txtCommand->text(), QStringLiteral("FA 03 00 00 00 01 91 81 "));
        // The answer carries the sensor's real address, 23 hex for 35, and that is where the
        // fields get their value.
        QVERIFY(w.ui().txtState->toPlainText().startsWith(QStringLiteral(" 23 03")));
        QCOMPARE(w.ui().txtSetID[0]->text(), QStringLiteral("35"));
        QCOMPARE(w.ui().txtStationID->text(), QStringLiteral("35"));
        QCOMPARE(w.vars().RecvMode, std::int16_t(6));
        QCOMPARE(frontLamp(w.ui()), Lamp::Green);
        QVERIFY(w.messages().empty());
    }

    void changeMovesTheSensorAndTheNextPollGoesToItsNewAddress()
    {
        WindowHarness w(sensorAt(35));
        // This read puts 35 into txtSetID[0], the old address that the change is then sent to.
        QVERIFY(w.clickAndAwaitAnswer(w.ui().cmdReadAdd));
        w.ui().txtSetID[1]->setText(QStringLiteral("5"));
        QVERIFY(w.clickAndAwaitAnswer(w.ui().cmdChangeID));
        // Sent to the old address: station 23 hex (35), function 06, register 0B 00, value 00 05.
        // The CRC after it is not compared here.
        QVERIFY(w.ui().txtCommand->text().startsWith(QStringLiteral("23 06 0B 00 00 05 ")));
        QCOMPARE(w.vars().RecvMode, std::int16_t(5));
        QCOMPARE(w.sensor().address(), std::uint8_t(5));
        QCOMPARE(w.ui().txtSetID[0]->text(), QStringLiteral("5"));
        QCOMPARE(w.ui().txtStationID->text(), QStringLiteral("5"));
        QCOMPARE(w.ui().txtSetID[1]->text(), QStringLiteral("5"));

        w.sensor().setMoisture(30);
        const std::size_t answered = w.sensor().answersSent();
        QVERIFY(w.clickAndAwaitAnswer(w.ui().comDoOnce));
        QVERIFY(w.ui().txtCommand->text().startsWith(QStringLiteral("05 03 ")));
        // Station 5 answers with four data bytes, which is two registers.
        QVERIFY(w.ui().txtState->toPlainText().startsWith(QStringLiteral(" 05 03 04")));
        QCOMPARE(w.sensor().answersSent(), answered + 1);
        // The register holds tenths, so 123 would show as 12.3. The expected text comes from the
        // sensor itself, not from the 30 set above.
        QCOMPARE(w.ui().txtValue[0]->text(), QString::number(w.sensor().readRegister(0) / 10.0, 'f', 1));
        QVERIFY(w.messages().empty());
    }

    void refusedChangeShowsItsMessageAndSendsNothing_data()
    {
        QTest::addColumn<QString>("oldAddress");
        QTest::addColumn<QString>("newAddress");
        QTest::addColumn<QString>("message");
        // Both fields are wrong, yet one message is expected: the old address is judged first and
        // ends the attempt.
        QTest::newRow("letters in both") << "ab"
                                         << "cd" << QStringLiteral("你输入的原设备地址格式有误!");
        QTest::newRow("empty new") << "1"
                                   << "" << QStringLiteral("你输入的目标设备地址格式有误!");
        // 0.7 is a number, so it passes the format check and fails the range.
        QTest::newRow("new 0.7") << "1"
                                 << "0.7" << QStringLiteral("请指定正确的设备地址，正确值范围为1-35");
        // Above the range the expected text ends in an exclamation mark, below it (0.7 and -1)
        // there is none. The comparison is exact, so the two must stay apart.
        QTest::newRow("new 36.0") << "1"
                                  << "36.0" << QStringLiteral("请指定正确的设备地址，正确值范围为1-35!");
        // 256 is one more than a byte holds, and is reported as a format error, not as out of
        // range.
        QTest::newRow("old 256") << "256"
                                 << "5" << QStringLiteral("你输入的原设备地址格式有误!");
        QTest::newRow("new -1") << "1"
                                << "-1" << QStringLiteral("请指定正确的设备地址，正确值范围为1-35");
    }

    void refusedChangeShowsItsMessageAndSendsNothing()
    {
        QFETCH(QString, oldAddress);
        QFETCH(QString, newAddress);
        QFETCH(QString, message);
        WindowHarness w;
        // Marker texts: a frame or an answer shown by mistake would replace them.
        w.ui().txtCommand->setText(QStringLiteral("earlier"));
        w.ui().txtState->setPlainText(QStringLiteral(" 01"));
        w.ui().txtSetID[0]->setText(oldAddress);
        w.ui().txtSetID[1]->setText(newAddress);
        // A plain click, since no answer is due and waiting for one would only use up the
        // time-out.
        w.ui().cmdChangeID->click();
        QCOMPARE(w.messageTexts(), QStringList{message});
        QCOMPARE(w.messages()[0].caption, appTitle());
        QCOMPARE(w.ui().txtCommand->text(), QStringLiteral("earlier"));
        QCOMPARE(w.ui().txtState->toPlainText(), QStringLiteral(" 01"));
        QVERIFY(w.awaitFollowUp());
        // The one request is the follow-up; a change frame sent by mistake would make it two.
        QCOMPARE(w.sensor().requestsSeen(), std::size_t(1));
        QCOMPARE(w.sensor().address(), std::uint8_t(1));
        QCOMPARE(w.messages().size(), std::size_t(1));
    }

    void closedPortShowsTheFrameAndTheRedLampWithoutAMessage()
    {
        WindowHarness w;
        w.tool().comm().setPortOpen(false);
        // Taken after the port is closed, so the comparison below shows that the two clicks leave
        // PortReady alone.
        const bool ready = w.vars().PortReady;
        w.ui().txtSetID[1]->setText(QStringLiteral("5"));
        w.ui().cmdChangeID->click();
        // The frame is built and shown although it cannot be sent; the red lamp is the only sign
        // of that.
        QCOMPARE(w.ui().txtCommand->text(), QStringLiteral("01 06 0B 00 00 05 4B ED "));
        QCOMPARE(frontLamp(w.ui()), Lamp::Red);
        w.ui().cmdReadAdd->click();
        QCOMPARE(w.ui().txtCommand->text(), QStringLiteral("FA 03 00 00 00 01 91 81 "));
        QCOMPARE(frontLamp(w.ui()), Lamp::Red);
        QVERIFY(w.messages().empty());
        QCOMPARE(w.vars().PortReady, ready);
        // Opened again, the line carries the follow-up alone.
        QVERIFY(w.awaitFollowUp());
        QCOMPARE(w.sensor().requestsSeen(), std::size_t(1));
        QCOMPARE(w.sensor().address(), std::uint8_t(1));
        QCOMPARE(w.ui().txtSetID[0]->text(), QStringLiteral("1"));
        QVERIFY(w.messages().empty());
    }
};

QTEST_MAIN(AddressWindowTest)
#include "address_window_test.moc"
