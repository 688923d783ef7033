// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter rows in the window against the simulated sensor: write and read back every row,
// the voltage reads, the read-all, refused writes and a closed port.

#include "core/modbus/request_cycle.h"
#include "core/params/register_map.h"
#include "core/port/form_vars.h"
#include "core/port/ms_comm.h"
#include "window/main/lamp.h"
#include "window_harness.h"

#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using window::appTitle;
using window::bringToFront;
using window::frontLamp;
using window::Lamp;

namespace {

// Qt strings are UTF-16, so the Chinese messages, held as UTF-8 bytes in the literals, are decoded
// here before any comparison.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Row must be 0 to 21. Nothing checks it here, and the cast would turn a negative row into a huge
// index.
QLineEdit* field(WindowHarness& w, int row)
{
    return w.ui().txtsetValue[static_cast<std::size_t>(row)];
}

// Marks a field so that the read-all test can tell which rows get repainted. Only the Text role
// changes, and since the palette here is a copy, it must be set back on the edit to take effect.
void paintRed(QLineEdit* edit)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, Qt::red);
    edit->setPalette(palette);
}

QColor textColour(QLineEdit* edit)
{
    return edit->palette().color(QPalette::Text);
}

} // namespace

// Each test builds its own WindowHarness, so registers, counters and messages start afresh and the
// tests can run in any order. The common pattern is to set fields, click the real button, then
// compare the request text, the receive state, the simulated sensor and the field.
class ParamsWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void everyRowWritesAndReadsBackTheSameText_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("registerValue");
        QTest::addColumn<QString>("readBack");
        // The texts show each row's scale: rows 0 to 4 carry three decimals (1.234 is register
        // value 1234), rows 14 to 19 carry one (5.5 is 55), and the others are whole numbers. The
        // two arrays must stay in step, entry by entry.
        const char* texts[22] = {"1.234", "0.500", "65.535", "0.001", "2.000", "4095", "0",   "123",
                                 "150",   "300",   "450",    "600",   "750",   "900",  "5.5", "12.3",
                                 "25.0",  "37.8",  "99.9",   "100.0", "10000", "65535"};
        const int values[22] = {1234, 500, 65535, 1,  2000, 4095, 0,   123, 150,  300,   450,
                                600,  750, 900,   55, 123,  250,  378, 999, 1000, 10000, 65535};
        for (int row = 0; row < 22; ++row)
            QTest::addRow("row %d", row) << row << u(texts[row]) << values[row] << u(texts[row]);
        // Within the row's scaling: the read shows what the register could hold.
        QTest::newRow("row 0 four decimals") << 0 << u("1.2344") << 1234 << u("1.234");
        // 12.34 times 10 is 123.4. The register keeps 123, which reads back as 12.3.
        QTest::newRow("row 14 two decimals") << 14 << u("12.34") << 123 << u("12.3");
        // 100 times 1000 is 100000, more than 16 bits can hold, so 65535 goes out and comes back
        // as 65.535. The value is clamped, not refused.
        QTest::newRow("row 2 design text, clamped") << 2 << u("100") << 65535 << u("65.535");
        // A negative offset goes out as value + 65536; the single read shows registers unsigned.
        QTest::newRow("row 21 negative") << 21 << u("-20000") << 45536 << u("45536");
    }

    // Goes full circle for one row: the typed text becomes a write, the sensor's register is
    // checked directly, and a read then brings the value back into the emptied field. Checking the
    // register in between keeps a scaling error in the write from being hidden by the opposite
    // error in the read.
    void everyRowWritesAndReadsBackTheSameText()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(int, registerValue);
        QFETCH(QString, readBack);
        WindowHarness w;

        field(w, row)->setText(typed);
        QVERIFY(w.clickAndAwaitAnswer(w.ui().cmdSet[static_cast<std::size_t>(row)]));
        // Row n lives in register n + 2: row 8 is register 10, "0A", and row 21 is register 23,
        // "17". The highest is below 256, so the register's high byte stays 00 in the prefix.
        const QString registerHex = QStringLiteral("%1").arg(row + 2, 2, 16, QLatin1Char('0')).toUpper();
        QVERIFY(w.ui().txtCommand->text().startsWith(QStringLiteral("01 06 00 ") + registerHex));
        QCOMPARE(w.vars().RecvMode, std::int16_t(modbus::Mode::Write));
        QCOMPARE(w.vars().ExpectLen, std::int16_t(6));
        // The answer to a Modbus function 06 write repeats the request's register, so the same
        // bytes show up in the dump, here with a blank before the first one.
        QVERIFY(w.ui().txtState->toPlainText().startsWith(QStringLiteral(" 01 06 00 ") + registerHex));
        QCOMPARE(int(w.sensor().readRegister(row + 2)), registerValue);
        QCOMPARE(field(w, row)->text(), typed); // a write never changes its field

        // Emptied first, so that the text compared below can only have come from the read and not
        // be left over from typing.
        field(w, row)->clear();
        QVERIFY(w.clickAndAwaitAnswer(w.ui().cmdREAD[static_cast<std::size_t>(row)]));
        QCOMPARE(w.vars().ReadTarget, std::int16_t(row));
        // A one-register answer has 7 bytes: address, function, byte count, two data bytes and two
        // of checksum.
        QCOMPARE(w.vars().ExpectLen, std::int16_t(7));
        QCOMPARE(field(w, row)->text(), readBack);
        QCOMPARE(frontLamp(w.ui()), Lamp::Green);
        QVERIFY(w.messages().empty());
    }

    // The start register field shifts single reads but not writes. With start 1, row 0 is still
    // written to register 2 but is read from register 3.
    void startRegisterMovesTheReadButNotTheWrite()
    {
        WindowHarness w;
        w.ui().txtStartID->setText(QStringLiteral("1"));
        QVERIFY(w.clickAndAwaitAnswer(w.ui().cmdSet[0]));
        // 00 02 is row 0's own register, unmoved by the start of 1. 03 E8 is 1000, which is 1.000
        // at this row's scale.
        QCOMPARE(w.ui().txtCommand->text(), QStringLiteral("01 06 00 02 03 E8 28 B4 "));
        // Register 3 gets a value different from the 1000 just written to register 2, so 2.500 in
        // the field proves which register was read.
        w.sensor().setRegister(3, 2500);
        QVERIFY(w.clickAndAwaitAnswer(w.ui().cmdREAD[0]));
        QCOMPARE(w.ui().txtCommand->text(), QStringLiteral("01 03 00 03 00 01 74 0A "));
        QCOMPARE(field(w, 0)->text(), QStringLiteral("2.500"));
    }

    void refusedWriteChangesNothing_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("message");
        QTest::newRow("above the bound") << u("65536") << u("1") << u("你输入的值有误!");
        // Adding 65536 to this value would give 0, so without the bound it would pass for a plain
        // zero.
        QTest::newRow("below the bound") << u("-65536") << u("1") << u("你输入的值有误!");
        // -35536 + 65536 is 30000, which the read-all shows as positive 30000. The lowest offset
        // that survives the round trip is -35535, sent as 30001.
        QTest::newRow("below -35535") << u("-35536") << u("1") << u("你输入的值有误!");
        QTest::newRow("empty") << u("") << u("1") << u("你输入的值有误!");
        QTest::newRow("letters") << u("abc") << u("1") << u("你输入的值有误!");
        QTest::newRow("station letters") << u("5") << u("x") << u("你输入的设备地址格式有误!");
        QTest::newRow("station 256") << u("5") << u("256") << u("你输入的设备地址格式有误!");
        // Address 0 would reach every sensor on the bus.
        QTest::newRow("station 0") << u("5") << u("0") << u("你输入的设备地址格式有误!");
        QTest::newRow("station -0") << u("5") << u("-0") << u("你输入的设备地址格式有误!");
        // 0.9 is above zero as typed, but its whole part is 0, so it counts as address 0.
        QTest::newRow("station 0.9") << u("5") << u("0.9") << u("你输入的设备地址格式有误!");
    }

    // A good read comes first, so that there is an echo, a dump, a receive mode and a green lamp
    // for the refused write to leave alone. On a fresh window those checks would prove little.
    void refusedWriteChangesNothing()
    {
        QFETCH(QString, value);
        QFETCH(QString, station);
        QFETCH(QString, message);
        WindowHarness w;
        QVERIFY(w.clickAndAwaitAnswer(w.ui().cmdREAD[5]));
        const QString echo = w.ui().txtCommand->text();
        const QString dump = w.ui().txtState->toPlainText();
        // Counted after the read has been answered, so any later increase comes from the refused
        // click or from the follow-up.
        const std::size_t seen = w.sensor().requestsSeen();

        field(w, 5)->setText(value);
        w.ui().txtStationID->setText(station);
        // A plain click, because a refused write gets no answer to wait for.
        w.ui().cmdSet[5]->click();
        QCOMPARE(w.messageTexts(), QStringList{message});
        QCOMPARE(w.messages()[0].caption, appTitle());
        QCOMPARE(w.vars().RecvMode, std::int16_t(modbus::Mode::ReadOne));
        QCOMPARE(w.vars().ExpectLen, std::int16_t(7));
        QCOMPARE(w.vars().CmdHex, echo);
        QCOMPARE(w.ui().txtCommand->text(), echo);
        QCOMPARE(w.ui().txtState->toPlainText(), dump);
        QCOMPARE(frontLamp(w.ui()), Lamp::Green);

        // The sensor sees only the follow-up: the refused write never went out.
        QVERIFY(w.awaitFollowUp());
        QCOMPARE(w.sensor().requestsSeen(), seen + 1);
        // Register 7 belongs to row 5. It still holds the sensor's 1, while the station cases
        // tried to write 5.
        QCOMPARE(int(w.sensor().readRegister(7)), 1);
        QCOMPARE(w.messages().size(), std::size_t(1));
    }

    // The nine voltage buttons fill rows 5 to 13. The first two read registers 27 and 28, and the
    // other seven all read register 29, so those rows show one and the same reading.
    void voltageReadsLandInTheirRows()
    {
        WindowHarness w;
        w.sensor().setRegister(27, 812);
        w.sensor().setRegister(28, 77);
        w.sensor().setMoisture(30);
        // The reading is taken from the simulator, which works it out from the moisture, so the
        // test holds no copy of that formula.
        const QString reading = QString::number(w.sensor().readRegister(29));
        const QString expected[9] = {u("812"), u("77"), reading, reading, reading,
                                     reading,  reading, reading, reading};
        for (int k = 0; k < 9; ++k) {
            const int row = 5 + k;
            // A marker that no reading can equal, so a read that never lands is noticed.
            field(w, row)->setText(QStringLiteral("-"));
            QVERIFY(w.clickAndAwaitAnswer(w.ui().cmdREADV[static_cast<std::size_t>(k)]));
            // Targets 24 to 32 stand for the voltage buttons, apart from 0 to 21 for the plain row
            // reads, so one receive path can tell whose answer has come in.
            QCOMPARE(w.vars().ReadTarget, std::int16_t(24 + k));
            QCOMPARE(field(w, row)->text(), expected[k]);
            // Only the button's own row changes: the next row still holds its design text.
            const int next = row == 13 ? 14 : row + 1;
            QCOMPARE(field(w, next)->text(),
                     u(params::kRegisterMap[static_cast<std::size_t>(next)].designText));
        }
        QVERIFY(w.clickAndAwaitAnswer(w.ui().cmdREADV[0]));
        // 00 1B is register 27 for the first button. The last button's 00 1D below is register 29.
        QCOMPARE(w.ui().txtCommand->text(), QStringLiteral("01 03 00 1B 00 01 F4 0D "));
        QVERIFY(w.clickAndAwaitAnswer(w.ui().cmdREADV[8]));
        QCOMPARE(w.ui().txtCommand->text(), QStringLiteral("01 03 00 1D 00 01 14 0C "));
        QVERIFY(w.messages().empty());
    }

    // Both buttons deliver the value of register 24, and only the read target, 33 or 34, decides
    // whether it goes to txtRA or txtRB.
    void temperatureReferenceReadsLandInTheirFields()
    {
        WindowHarness w;
        w.sensor().setResistance(100.0);
        const QString raw = QString::number(w.sensor().readRegister(24));
        // Both are emptied so that each text must come from its own button's read.
        w.ui().txtRA->clear();
        w.ui().txtRB->clear();
        QVERIFY(w.clickAndAwaitAnswer(w.ui().cmdRead0));
        QCOMPARE(w.vars().ReadTarget, std::int16_t(33));
        QCOMPARE(w.ui().txtRA->text(), raw);
        QVERIFY(w.clickAndAwaitAnswer(w.ui().txtRead100));
        QCOMPARE(w.vars().ReadTarget, std::int16_t(34));
        QCOMPARE(w.ui().txtRB->text(), raw);
    }

    void readAllFillsRowsZeroToNineAndLeavesTheRest_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("rows0to9");
        // Rows 0, 6 and 9 show values above 30000 as value - 65536: 65535 becomes -1, or -0.001 at
        // row 0's scale, and 30001 becomes -35535. 30000 itself stays positive, and row 1 shows
        // 65535 unsigned as 65.535.
        const QStringList fromRowZero = {u("-0.001"), u("65.535"), u("1.000"), u("0.005"), u("0.000"),
                                         u("30000"),  u("-35535"), u("7"),     u("168"),   u("-1")};
        QTest::newRow("start 0") << u("0") << fromRowZero;
        // A start of 1 moves nothing, just like 0. Scale and sign go with the row and not the
        // register: the 5 in register 5 shows as 0.005 in row 3, but as 5 when a start of 2 puts
        // it in row 5.
        QTest::newRow("start 1") << u("1") << fromRowZero;
        // Offset 2: register 3 lands in row 3 and is made negative there.
        QTest::newRow("start 2") << u("2")
                                 << QStringList{u("keep"), u("keep"), u("-0.001"), u("-0.001"), u("1.000"),
                                                u("5"),    u("0"),    u("30000"),  u("-35535"), u("7")};
    }

    void readAllFillsRowsZeroToNineAndLeavesTheRest()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, rows0to9);
        WindowHarness w;
        const int values[10] = {65535, 65535, 1000, 5, 0, 30000, 30001, 7, 168, 65535}; // registers 2 to 11
        for (int j = 0; j < 10; ++j)
            w.sensor().setRegister(2 + j, static_cast<std::uint16_t>(values[j]));
        for (int row = 0; row < 22; ++row) {
            // The text and the red colour are separate markers, since the read-all recolours more
            // rows than it fills.
            field(w, row)->setText(QStringLiteral("keep"));
            paintRed(field(w, row));
        }
        w.ui().txtStartID->setText(start);

        QVERIFY(w.clickAndAwaitAnswer(w.ui().Command2));
        // The request does not depend on the start field: 20 registers (00 14) from register 2.
        // The start only shifts where the answer is put.
        QCOMPARE(w.ui().txtCommand->text(), QStringLiteral("01 03 00 02 00 14 E4 05 "));
        // Twenty registers are 40 data bytes, plus 3 bytes of header and 2 of checksum.
        QCOMPARE(w.vars().ExpectLen, std::int16_t(45));
        QCOMPARE(w.vars().RecvMode, std::int16_t(modbus::Mode::ReadAll));
        for (int row = 0; row < 10; ++row)
            QCOMPARE(field(w, row)->text(), rows0to9[row]);
        // The answer carries 20 registers, yet the texts of rows 10 and up stay as they were.
        for (int row = 10; row < 22; ++row)
            QCOMPARE(field(w, row)->text(), QStringLiteral("keep"));
        // The colour follows the position in the answer: rows 0 to 19 whatever the offset.
        for (int row = 0; row < 22; ++row)
            QCOMPARE(textColour(field(w, row)), row < 20 ? QColor(Qt::black) : QColor(Qt::red));
        QCOMPARE(frontLamp(w.ui()), Lamp::Green);
        QVERIFY(w.messages().empty());
    }

    void readAllChecksTheModbusFieldsFirst_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("message");
        // Station and length are both bad here, and the single message expected is the station's,
        // so this row fixes the order of the checks.
        QTest::newRow("station") << u("x") << u("x") << u("你输入的设备地址格式有误!");
        QTest::newRow("length letters") << u("1") << u("x") << u("你输入的数据长度格式有误!");
        // 8 and 0 lie just outside both ends of 1 to 7.
        QTest::newRow("length 8") << u("1") << u("8") << u("你输入的数据长度格式有误,正确的值应该为1-7!");
        QTest::newRow("length 0") << u("1") << u("0") << u("你输入的数据长度格式有误,正确的值应该为1-7!");
    }

    void readAllChecksTheModbusFieldsFirst()
    {
        QFETCH(QString, station);
        QFETCH(QString, length);
        QFETCH(QString, message);
        WindowHarness w;
        w.ui().txtCommand->setText(QStringLiteral("earlier"));
        w.ui().txtStationID->setText(station);
        w.ui().txtDataLength->setText(length);
        w.ui().Command2->click();
        QCOMPARE(w.messageTexts(), QStringList{message});
        // The window is new, so an empty command and a receive mode of 0 show that the handler
        // stopped before building anything.
        QCOMPARE(w.vars().CmdHex, QString());
        QCOMPARE(w.ui().txtCommand->text(), QStringLiteral("earlier"));
        QCOMPARE(w.vars().RecvMode, std::int16_t(0));
        QVERIFY(w.awaitFollowUp());
        QCOMPARE(w.sensor().requestsSeen(), std::size_t(1));
        QCOMPARE(w.messages().size(), std::size_t(1));
    }

    // Reads and the read-all report a closed port and leave the shown command alone. A write shows
    // no message, but has already put its command on display and set its receive state by the time
    // the lamp turns red.
    void closedPortTellsOnReadsAndOnlyTurnsRedOnWrites()
    {
        WindowHarness w;
        w.tool().comm().setPortOpen(false);
        w.ui().txtCommand->setText(QStringLiteral("earlier"));
        const QString portClosed = u(modbus::kPortClosedMessage);

        w.ui().cmdREAD[3]->click();
        QCOMPARE(w.messageTexts(), QStringList{portClosed});
        QCOMPARE(w.vars().ReadTarget, std::int16_t(3)); // set before the port check
        QCOMPARE(frontLamp(w.ui()), Lamp::Red);
        QCOMPARE(w.vars().PortReady, false);
        QCOMPARE(w.ui().txtCommand->text(), QStringLiteral("earlier"));
        // Emptied after each click, so that the next comparison sees that click's message alone.
        w.takeMessages();

        w.ui().cmdREADV[1]->click();
        QCOMPARE(w.messageTexts(), QStringList{portClosed});
        QCOMPARE(w.vars().ReadTarget, std::int16_t(25));
        w.takeMessages();

        w.ui().Command2->click();
        QCOMPARE(w.messageTexts(), QStringList{portClosed});
        QCOMPARE(w.ui().txtCommand->text(), QStringLiteral("earlier"));
        w.takeMessages();

        // The refused reads left the red lamp in front. Without going back to green, the red check
        // after the write would pass whatever the write did.
        bringToFront(w.ui(), Lamp::Green);
        w.ui().cmdSet[0]->click();
        QVERIFY(w.messages().empty());
        QCOMPARE(frontLamp(w.ui()), Lamp::Red);
        QCOMPARE(w.ui().txtCommand->text(), QStringLiteral("01 06 00 02 03 E8 28 B4 "));
        QCOMPARE(w.vars().RecvMode, std::int16_t(modbus::Mode::Write));
        QCOMPARE(w.vars().ExpectLen, std::int16_t(6));
        // Opened again, the line carries the follow-up alone: nothing was kept back to go out later.
        QVERIFY(w.awaitFollowUp());
        QCOMPARE(w.sensor().requestsSeen(), std::size_t(1));
        QVERIFY(w.messages().empty());
    }
};

QTEST_MAIN(ParamsWindowTest)
#include "params_window_test.moc"
