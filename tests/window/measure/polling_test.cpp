// SPDX-License-Identifier: GPL-3.0-or-later
// The single poll and timed polling in the window, against the simulated sensor and against a line
// the test drives byte by byte.

#include "core/measure/reading.h"
#include "core/modbus/request_cycle.h"
#include "core/port/form_vars.h"
#include "raw_line.h"
#include "window/main/lamp.h"
#include "window/measure/measure_handlers.h"
#include "window_harness.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <cstdlib>
#include <memory>

using window::appTitle;
using window::Controls;
using window::frontLamp;
using window::HandlerContext;
using window::Lamp;
using window::Message;
using window::MessageIcon;
using window::setMessageSink;

namespace {

// Checks polls started by the button and by Timer2, from the bytes on the line to the read-outs,
// counters and lamp. SensorFixture lets the simulated sensor answer, while LineFixture leaves the
// answer to the test, which can then send odd or shortened ones. Answers arrive through the event
// loop, so a case clicks, waits for RecvCount, a counter label or the sensor's request count to
// move, and compares after that. lblCounter counts polls, RecvCount and lblErrCounter count what
// comes in, and PortReady decides whether a tick sends at all.
const QString kPortClosed = QStringLiteral("打开串口出错，请确定串口是否已被占用");
const QString kNotNumber = QStringLiteral("你输入的定时时长格式有误，应该为数字，值范围为100-60000!");
// Shown for a number outside the limits, while kNotNumber is for text that is no number, so the
// message tells which check refused the entry.
const QString kOutOfRange = QStringLiteral("你输入的定时时长格式有误，应该为数字，值范围为50-60000!");

int counterOf(const QLabel* label)
{
    // toInt gives 0 for a text that is no number, so an emptied label counts as zero.
    return label->text().toInt();
}

QColor textColour(const QLineEdit* edit)
{
    // Asks the palette and not the screen, so it also works for the read-outs the panel clips.
    return edit->palette().color(QPalette::Text);
}

// Gives a read-out a colour that an answer has to replace, so that black afterwards is known to
// come from the answer.
void paintRed(QLineEdit* edit)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, Qt::red);
    edit->setPalette(palette);
}

// The sensor's own reading of a register as the read-out shows it.
QString tenths(std::uint16_t value)
{
    // Registers hold tenths: 0x025E is 606 and gives "60.6".
    return QString::number(value / 10.0, 'f', 1);
}

} // namespace

class PollingTest : public QObject
{
    Q_OBJECT

private:
    // The window against the simulated sensor, its line reachable at a path that survives a reopen.
    struct SensorFixture
    {
        // Declared before the window and so destroyed after it; the folder with the sensor's link
        // exists as long as the window does.
        QTemporaryDir linkDir;
        // Filled in the constructor body, because the options need the path of linkDir first.
        std::unique_ptr<WindowHarness> window;

        SensorFixture()
        {
            HarnessOptions options;
            options.sensor.linkPath = linkDir.filePath(QStringLiteral("sensor-line")).toStdString();
            window = std::make_unique<WindowHarness>(options);
        }
        const Controls& ui() { return window->ui(); }
        port::FormVars& vars() { return window->vars(); }
        sim::SimulatedSensor& sensor() { return window->sensor(); }
        // Lets a case call the tick handler directly, for exactly one tick with no timer running.
        HandlerContext& ctx() { return window->tool().context(); }

        // Starts timed polling as the operator would.
        void startPolling(const QString& interval)
        {
            // The interval is read from the field when the button is clicked, so the text has to
            // be there first.
            ui().txtTimerSet->setText(interval);
            ui().cmdOneM->click();
        }
        // Waits until the timer has started at least `polls` more polls.
        bool awaitPolls(int polls, int timeoutMs = 5000)
        {
            // Counts from what the label shows now: at 5, awaitPolls(2) waits for 7. Polling has
            // to be started before the call, since a start sets the label back to 1.
            const int target = counterOf(ui().lblCounter) + polls;
            return window->waitFor([&] { return counterOf(ui().lblCounter) >= target; }, timeoutMs);
        }
    };

    // The window against a line the test answers itself.
    struct LineFixture
    {
        // The window is given this line's device path, so the line has to exist first and is
        // destroyed last.
        RawLine line;
        std::unique_ptr<WindowHarness> window;

        LineFixture()
        {
            HarnessOptions options;
            options.startSensor = false;
            options.device = line.devicePath();
            window = std::make_unique<WindowHarness>(options);
        }
        const Controls& ui() { return window->ui(); }
        port::FormVars& vars() { return window->vars(); }

        // Presses "单次", checks the frame that went out and answers it.
        void pollAndAnswer(const QByteArray& expectedFrame, const QByteArray& answer)
        {
            // Taken before the click, so that an answer cannot slip in unnoticed. The wait is for
            // a change and not for a fixed number, so the helper can be called several times in
            // one case.
            const std::int32_t before = vars().RecvCount;
            ui().comDoOnce->click();
            // Reading the frame before answering keeps the order of a real exchange, and hex makes
            // a mismatch readable.
            QCOMPARE(line.readFrame().toHex(), expectedFrame.toHex());
            line.send(answer);
            QVERIFY(window->waitFor([&] { return vars().RecvCount != before; }));
        }
    };

private slots:
    // --- the single poll ------------------------------------------------------------------

    void singlePollShowsTheSensorsMoistureAndTemperature()
    {
        SensorFixture f;
        f.sensor().setMoisture(31.4);
        f.sensor().setTemperature(22.5);
        QVERIFY(f.window->clickAndAwaitAnswer(f.ui().comDoOnce));

        // Station 01, function 03, start 0000, count 0002, then the checksum C4 0B with its low
        // byte first.
        QCOMPARE(f.ui().txtCommand->text(), QStringLiteral("01 03 00 00 00 02 C4 0B "));
        QCOMPARE(f.ui().txtValue[0]->text(), tenths(f.sensor().readRegister(0)));
        QCOMPARE(f.ui().txtValue[1]->text(), tenths(f.sensor().readRegister(1)));
        // Two registers were asked for, so the third read-out keeps the 0 it opened with.
        QCOMPARE(f.ui().txtValue[2]->text(), QStringLiteral("0"));
        QCOMPARE(frontLamp(f.ui()), Lamp::Green);

        // The read-outs follow the sensor.
        const QString before = f.ui().txtValue[0]->text() + f.ui().txtValue[1]->text();
        f.sensor().setMoisture(12.0);
        f.sensor().setTemperature(-3.5);
        QVERIFY(f.window->clickAndAwaitAnswer(f.ui().comDoOnce));
        QCOMPARE(f.ui().txtValue[0]->text(), tenths(f.sensor().readRegister(0)));
        QCOMPARE(f.ui().txtValue[1]->text(), tenths(f.sensor().readRegister(1)));
        // The two checks above would also hold if the sensor had ignored the new values, so this
        // one makes sure that something really changed.
        QVERIFY(f.ui().txtValue[0]->text() + f.ui().txtValue[1]->text() != before);
        QVERIFY(f.window->messages().empty());
    }

    void everyListenerGetsTheReadingAsNumbers()
    {
        LineFixture f;
        f.ui().txtStationID->setText(QStringLiteral("1"));
        std::vector<measure::Reading> first;
        std::vector<measure::Reading> second;
        measure::ReadingFeed& feed = f.window->tool().readings();
        QObject::connect(&feed, &measure::ReadingFeed::readingDecoded,
                         [&](const measure::Reading& r) { first.push_back(r); });
        QObject::connect(&feed, &measure::ReadingFeed::readingDecoded,
                         [&](const measure::Reading& r) { second.push_back(r); });
        // Counts the polls announced, so that one click can be shown to give one poll and, for
        // each listener, one reading.
        QSignalSpy sent(&feed, &measure::ReadingFeed::pollSent);

        // After station, function and byte count 4 come the data. FFCE is -50 as a signed 16-bit
        // number and becomes -5.0; 012C is 300 and becomes 30.0.
        f.pollAndAnswer(QByteArray::fromHex("010300000002C40B"), QByteArray::fromHex("010304FFCE012CAB95"));
        QCOMPARE(sent.count(), 1);
        QCOMPARE(first.size(), std::size_t(1));
        QCOMPARE(second.size(), std::size_t(1));
        const measure::Reading& r = first.front();
        QCOMPARE(r.station, std::optional<int>(1));
        QCOMPARE(r.moisture, std::optional<double>(-5.0));
        QCOMPARE(r.temperature, std::optional<double>(30.0));
        QCOMPARE(r.registers.size(), std::size_t(2));
        // The registers keep the raw pattern FFCE, while moisture is already signed and scaled.
        QCOMPARE(r.registers[0], std::optional<std::uint16_t>(0xFFCE));
        QCOMPARE(r.display.texts[0], std::optional<QString>(f.ui().txtValue[0]->text()));
        QVERIFY(r.time.isValid());
        QCOMPARE(second.front().moisture, r.moisture);

        // A poll of the moisture register alone gives no temperature.
        f.ui().txtDataLength->setText(QStringLiteral("1"));
        // 01F4 is 500, which makes 50.0. The temperature has to be empty, neither 0 nor the 30.0
        // of the poll before, or a listener would take an old value for a new one.
        f.pollAndAnswer(QByteArray::fromHex("010300000001840A"), QByteArray::fromHex("01030201F4B853"));
        QCOMPARE(first.size(), std::size_t(2));
        QCOMPARE(first.back().moisture, std::optional<double>(50.0));
        QCOMPARE(first.back().temperature, std::optional<double>());
    }

    void fieldChecksStopThePollBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("message");
        // All four fields are bad here and the address is the one reported: the checks stop at the
        // first failure, and the rows that follow rely on this to show their order.
        QTest::newRow("address") << "a"
                                 << "b"
                                 << "c"
                                 << "d" << QStringLiteral("你输入的设备地址格式有误!");
        QTest::newRow("function") << "1"
                                  << ""
                                  << "c"
                                  << "d" << QStringLiteral("你输入的功能码格式有误!");
        // Start and length are both bad, and the message is about the length, so it is checked
        // first although it stands last in the frame.
        QTest::newRow("length before start") << "1"
                                             << "3"
                                             << "c"
                                             << "d" << QStringLiteral("你输入的数据长度格式有误!");
        // The start address has to be a plain decimal number; the 0x notation is refused.
        QTest::newRow("start") << "1"
                               << "3"
                               << "0x1"
                               << "2" << QStringLiteral("你输入的起始地址格式有误!");
        // 0 and 8 are the nearest counts outside 1 to 7, so this row and the next pin both ends of
        // the range.
        QTest::newRow("count 0") << "1"
                                 << "3"
                                 << "0"
                                 << "0" << QStringLiteral("你输入的数据长度格式有误,正确的值应该为1-7!");
        QTest::newRow("count 8") << "1"
                                 << "3"
                                 << "0"
                                 << "8" << QStringLiteral("你输入的数据长度格式有误,正确的值应该为1-7!");
    }

    void fieldChecksStopThePollBeforeAnythingIsSent()
    {
        QFETCH(QString, station);
        QFETCH(QString, function);
        QFETCH(QString, start);
        QFETCH(QString, length);
        QFETCH(QString, message);
        LineFixture f;
        // A good poll first fills the echo and the receive box, so that a refused one has
        // something it could wrongly overwrite.
        f.pollAndAnswer(QByteArray::fromHex("010300000002C40B"), QByteArray::fromHex("010304025E00FA1A1A"));
        const QString echo = f.ui().txtCommand->text();
        const QString dump = f.ui().txtState->toPlainText();
        // A refused poll empties CmdHex although the echo field keeps its text. The odd value
        // shows that the emptying happened in this poll.
        f.vars().CmdHex = QStringLiteral("stale");

        f.ui().txtStationID->setText(station);
        f.ui().txtFunID->setText(function);
        f.ui().txtStartID->setText(start);
        f.ui().txtDataLength->setText(length);
        f.ui().comDoOnce->click();

        QCOMPARE(f.window->messageTexts(), QStringList{message});
        QCOMPARE(f.window->messages()[0].caption, appTitle());
        QCOMPARE(f.window->messages()[0].icon, MessageIcon::None);
        QCOMPARE(f.ui().txtCommand->text(), echo);
        QCOMPARE(f.ui().txtState->toPlainText(), dump);
        QVERIFY(f.vars().CmdHex.isEmpty());

        // Mended, the next poll is the next frame on the line: the refused one never went out.
        f.ui().txtStationID->setText(QStringLiteral("1"));
        f.ui().txtFunID->setText(QStringLiteral("3"));
        f.ui().txtStartID->setText(QStringLiteral("0"));
        f.ui().txtDataLength->setText(QStringLiteral("2"));
        f.pollAndAnswer(QByteArray::fromHex("010300000002C40B"), QByteArray::fromHex("010304025E00FA1A1A"));
        QCOMPARE(f.window->messages().size(), std::size_t(1));
    }

    // Station 0 is every sensor on the bus: a writing function to it would change them all and
    // none would answer. The poll row refuses it as the parameter rows do, once or timed.
    void broadcastWritesFromThePollRowAreRefused_data()
    {
        QTest::addColumn<QString>("function");
        // In Modbus 5 and 6 write a single coil or register, 15 and 16 write several.
        QTest::newRow("5") << QStringLiteral("5");
        QTest::newRow("6") << QStringLiteral("6");
        QTest::newRow("15") << QStringLiteral("15");
        QTest::newRow("16") << QStringLiteral("16");
    }

    void broadcastWritesFromThePollRowAreRefused()
    {
        QFETCH(QString, function);
        SensorFixture f;
        // Register 2 is the start address typed below, the first one a write would reach. Its
        // value and the request count are compared at the end to show that nothing arrived.
        const std::uint16_t coefficient = f.sensor().readRegister(2);
        const std::size_t seen = f.sensor().requestsSeen();
        const auto type = [&](QLineEdit* field, const QString& text) { f.window->typeInto(field, text); };
        type(f.ui().txtStationID, QStringLiteral("0"));
        type(f.ui().txtFunID, function);
        type(f.ui().txtStartID, QStringLiteral("2"));
        type(f.ui().txtDataLength, QStringLiteral("7"));
        QTest::mouseClick(f.ui().comDoOnce, Qt::LeftButton);
        const QString badStation = QStringLiteral("你输入的设备地址格式有误!");
        QCOMPARE(f.window->messageTexts(), QStringList{badStation});

        type(f.ui().txtTimerSet, QStringLiteral("50"));
        QTest::mouseClick(f.ui().cmdOneM, Qt::LeftButton);
        // The second message need not be there when the click returns, so it is waited for.
        QVERIFY(f.window->waitFor([&] { return f.window->messages().size() == 2; }));
        QVERIFY(!f.ui().Timer2->isActive());
        QCOMPARE(f.window->messageTexts(), (QStringList{badStation, badStation}));
        QCOMPARE(f.sensor().requestsSeen(), seen);
        QCOMPARE(f.sensor().readRegister(2), coefficient);

        // A read to station 0 still goes out.
        type(f.ui().txtFunID, QStringLiteral("3"));
        QTest::mouseClick(f.ui().comDoOnce, Qt::LeftButton);
        // Waits for the request to reach the sensor and not for an answer to it.
        QVERIFY(f.window->waitFor([&] { return f.sensor().requestsSeen() > seen; }));
        QCOMPARE(f.window->messages().size(), std::size_t(2));
    }

    void addressThatFitsNoByteGoesOutAsZero()
    {
        LineFixture f;
        // 300 is a number, so the field check lets it pass, but a byte ends at 255. The frame then
        // starts with 00, not with the low byte 2C of 300, and no message appears.
        f.ui().txtStationID->setText(QStringLiteral("300"));
        f.ui().comDoOnce->click();
        QCOMPARE(f.line.readFrame().toHex(), QByteArray::fromHex("000300000002C5DA").toHex());
        QVERIFY(f.window->messages().empty());
    }

    void answersFillTheReadoutsAndTurnThemBlack()
    {
        LineFixture f;
        for (QLineEdit* readout : f.ui().txtValue)
            paintRed(readout);
        f.pollAndAnswer(QByteArray::fromHex("010300000002C40B"), QByteArray::fromHex("010304FFCE012CAB95"));
        QCOMPARE(f.ui().txtValue[0]->text(), QStringLiteral("-5.0"));
        QCOMPARE(f.ui().txtValue[1]->text(), QStringLiteral("30.0"));
        QCOMPARE(textColour(f.ui().txtValue[0]), QColor(Qt::black));
        QCOMPARE(textColour(f.ui().txtValue[1]), QColor(Qt::black));
        // The answer held two registers, so the third read-out got no value and keeps its red.
        // Colour changes only where a value is written.
        QCOMPARE(textColour(f.ui().txtValue[2]), QColor(Qt::red));

        // Count 4: the clipped read-outs get their patterns.
        f.ui().txtDataLength->setText(QStringLiteral("4"));
        // Eight data bytes make four registers. 025E is 606 and 00FA is 250, shown in tenths as
        // 60.6 and 25.0. 0212 is 530 and 0084 is 132, shown in hundredths as 05.30 and 1.32, the
        // third read-out with two digits before the point.
        f.pollAndAnswer(QByteArray::fromHex("0103000000044409"),
                        QByteArray::fromHex("010308025E00FA021200840000"));
        QCOMPARE(f.ui().txtValue[0]->text(), QStringLiteral("60.6"));
        QCOMPARE(f.ui().txtValue[1]->text(), QStringLiteral("25.0"));
        QCOMPARE(f.ui().txtValue[2]->text(), QStringLiteral("05.30"));
        QCOMPARE(f.ui().txtValue[3]->text(), QStringLiteral("1.32"));
        QCOMPARE(textColour(f.ui().txtValue[3]), QColor(Qt::black));
    }

    void startRegisterIsReadWhenTheAnswerArrives()
    {
        LineFixture f;
        f.pollAndAnswer(QByteArray::fromHex("010300000002C40B"), QByteArray::fromHex("010304025E00FA1A1A"));
        const std::int32_t before = f.vars().RecvCount;
        // Done by hand instead of with pollAndAnswer, because the start field has to change
        // between the frame and its answer.
        f.ui().comDoOnce->click();
        // Once the frame has been read, it is certain that it left with the old start address.
        f.line.readFrame();
        f.ui().txtStartID->setText(QStringLiteral("2")); // typed while the answer is on its way
        // The same two registers as in a poll from 0, but the field now says 2, so 0212 and 0084
        // go to the third and fourth read-outs. The first two keep the values of the poll before.
        f.line.send(QByteArray::fromHex("010304021200840000"));
        QVERIFY(f.window->waitFor([&] { return f.vars().RecvCount != before; }));
        QCOMPARE(f.ui().txtValue[0]->text(), QStringLiteral("60.6"));
        QCOMPARE(f.ui().txtValue[1]->text(), QStringLiteral("25.0"));
        QCOMPARE(f.ui().txtValue[2]->text(), QStringLiteral("05.30"));
        QCOMPARE(f.ui().txtValue[3]->text(), QStringLiteral("1.32"));
    }

    void pairsThatDidNotArriveChangeNothing()
    {
        LineFixture f;
        f.pollAndAnswer(QByteArray::fromHex("010300000002C40B"), QByteArray::fromHex("010304025E00FA1A1A"));
        // No register value could produce this text, so even a written zero would be noticed.
        f.ui().txtValue[3]->setText(QStringLiteral("kept"));
        // Nine bytes as the threshold wants, but the byte count announces ten pairs: the three
        // whole pairs that arrived are shown, the rest change nothing.
        f.pollAndAnswer(QByteArray::fromHex("010300000002C40B"), QByteArray::fromHex("010314006400000000"));
        QCOMPARE(f.ui().txtValue[0]->text(), QStringLiteral("10.0"));
        QCOMPARE(f.ui().txtValue[1]->text(), QStringLiteral("0.0"));
        QCOMPARE(f.ui().txtValue[2]->text(), QStringLiteral("00.00"));
        QCOMPARE(f.ui().txtValue[3]->text(), QStringLiteral("kept"));
        // The receive box puts a blank before each byte, while the echo of the request puts it
        // after.
        QCOMPARE(f.ui().txtState->toPlainText(), QStringLiteral(" 01 03 14 00 64 00 00 00 00"));
        QCOMPARE(frontLamp(f.ui()), Lamp::Green);
    }

    void shortCountFromTheSensorLeavesTheMissingChannels()
    {
        SensorFixture f;
        f.ui().txtValue[3]->setText(QStringLiteral("kept"));
        // Two registers announced as four: the fourth pair never arrives.
        f.sensor().setFault(sim::Fault::ShortCount, 1);
        QVERIFY(f.window->clickAndAwaitAnswer(f.ui().comDoOnce));
        QCOMPARE(f.ui().txtValue[0]->text(), tenths(f.sensor().readRegister(0)));
        QCOMPARE(f.ui().txtValue[1]->text(), tenths(f.sensor().readRegister(1)));
        // The third read-out is left out of the checks: with two registers sent, the pair that
        // follows them is the checksum and no reading.
        QCOMPARE(f.ui().txtValue[3]->text(), QStringLiteral("kept"));
    }

    // --- timed polling --------------------------------------------------------------------

    void intervalCases_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("intervalMs"); // 0: rejected
        QTest::addColumn<QString>("message");
        QTest::newRow("49") << "49" << 0 << kOutOfRange;
        // Refused although it would round to 50, so the lower limit is not applied to the rounded
        // value.
        QTest::newRow("49.9") << "49.9" << 0 << kOutOfRange;
        QTest::newRow("-5") << "-5" << 0 << kOutOfRange;
        QTest::newRow("50") << "50" << 50 << QString();
        // Fractions are accepted, and the timer gets the nearest whole millisecond.
        QTest::newRow("50.4") << "50.4" << 50 << QString();
        QTest::newRow("60000") << "60000" << 60000 << QString();
        QTest::newRow("60000.6") << "60000.6" << 60001 << QString();
        QTest::newRow("60001") << "60001" << 0 << kOutOfRange;
        QTest::newRow("letters") << "abc" << 0 << kNotNumber;
        QTest::newRow("empty") << "" << 0 << kNotNumber;
    }

    void intervalCases()
    {
        QFETCH(QString, typed);
        QFETCH(int, intervalMs);
        QFETCH(QString, message);
        SensorFixture f;
        f.vars().PortReady = false; // keep the line quiet: only the timer is looked at
        // An accepted start comes first, so that a rejected one finds a running timer with an
        // interval of 1000 to leave alone.
        f.startPolling(QStringLiteral("1000"));
        QVERIFY(f.ui().Timer2->isActive());
        // The counters are set to values no start gives, so that the 1 expected below must come
        // from the second start.
        f.ui().lblCounter->setText(QStringLiteral("7"));
        f.vars().RecvCount = 9;
        f.ui().lblErrCounter->setText(QStringLiteral("9"));

        f.startPolling(typed);

        // Both counters start again, accepted or not.
        QCOMPARE(f.ui().lblCounter->text(), QStringLiteral("1"));
        QCOMPARE(f.ui().lblErrCounter->text(), QStringLiteral("1"));
        QCOMPARE(f.vars().RecvCount, 1);
        QVERIFY(f.ui().Timer2->isActive());
        if (intervalMs) {
            QVERIFY(f.window->messages().empty());
            QCOMPARE(f.ui().Timer2->interval(), intervalMs);
            // Qt's default coarse timer may be off by up to 5 percent, 50 ms at an interval of
            // 1000.
            QCOMPARE(f.ui().Timer2->timerType(), Qt::PreciseTimer);
        } else {
            QCOMPARE(f.window->messageTexts(), QStringList{message});
            QCOMPARE(f.window->messages()[0].caption, appTitle());
            QCOMPARE(f.ui().Timer2->interval(), 1000); // a rejected start leaves the timer as it was
        }
    }

    void rejectedStartLeavesAnIdleTimerIdle()
    {
        SensorFixture f;
        QCOMPARE(f.ui().Timer2->interval(), 0);
        // 20 lies below the limit of 50. Unlike in intervalCases no timer is running, so this
        // shows that a rejected start does not set one going.
        f.startPolling(QStringLiteral("20"));
        QVERIFY(!f.ui().Timer2->isActive());
        QCOMPARE(f.ui().Timer2->interval(), 0);
        QCOMPARE(f.window->messageTexts(), QStringList{kOutOfRange});
        QVERIFY(f.window->awaitFollowUp());
        // The one request is that of awaitFollowUp itself. A second would mean that the rejected
        // start had polled after all.
        QCOMPARE(f.sensor().requestsSeen(), std::size_t(1));
        QVERIFY(!f.ui().Timer2->isActive());
        QCOMPARE(f.window->messages().size(), std::size_t(1));
    }

    void pollingAt100msKeepsTheCountersInStep()
    {
        SensorFixture f;
        f.startPolling(QStringLiteral("100"));
        // Both counters start at 1 and not at 0, so what matters later is the difference between
        // them.
        QCOMPARE(f.ui().lblCounter->text(), QStringLiteral("1"));
        QCOMPARE(f.ui().lblErrCounter->text(), QStringLiteral("1"));
        QCOMPARE(f.ui().Timer2->interval(), 100);

        // About a second of polling, looked at after every poll.
        for (int i = 0; i < 10; ++i) {
            QVERIFY(f.awaitPolls(1));
            const int polls = counterOf(f.ui().lblCounter);
            const int answers = counterOf(f.ui().lblErrCounter);
            // At the moment of looking one request may still wait for its answer, so a difference
            // of one is normal. A larger one would mean answers lost or counted twice.
            QVERIFY2(std::abs(polls - answers) <= 1,
                     qPrintable(QStringLiteral("%1 polls, %2 answers").arg(polls).arg(answers)));
        }
        f.ui().cmdStopOnce->click();
        QVERIFY(!f.ui().Timer2->isActive());
        const int polls = counterOf(f.ui().lblCounter);
        // The answer to the last poll can still be under way after the stop, so equality is waited
        // for.
        QVERIFY(f.window->waitFor([&] { return counterOf(f.ui().lblErrCounter) == polls; }));
        QCOMPARE(f.ui().txtValue[0]->text(), tenths(f.sensor().readRegister(0)));
        QVERIFY(f.window->messages().empty());

        // Stopped: no poll starts and no late answer comes; the follow-up's is the only one counted.
        QVERIFY(f.window->awaitFollowUp());
        QCOMPARE(counterOf(f.ui().lblCounter), polls);
        QCOMPARE(counterOf(f.ui().lblErrCounter), polls + 1);
    }

    void closingTheLineGivesOneMessageThenSilentTicksAndChoosingThePortResumes()
    {
        SensorFixture f;
        f.startPolling(QStringLiteral("100"));
        QVERIFY(f.awaitPolls(2));
        // Two answers first, so that the line closes in the middle of polling that works.
        QVERIFY(f.window->waitFor([&] { return f.vars().RecvCount >= 2; }));

        f.sensor().setFault(sim::Fault::CloseLine, 1);
        QVERIFY(f.window->waitFor([&] { return !f.window->messages().empty(); }));
        QCOMPARE(f.window->messageTexts(), QStringList{kPortClosed});
        // This flag is what keeps the later ticks quiet: they find the port not ready and neither
        // send nor count. The timer itself runs on, which lets polling resume further down.
        QVERIFY(!f.vars().PortReady);
        QCOMPARE(frontLamp(f.ui()), Lamp::Red);

        // Ticks go on without sending, counting or telling.
        const QString counter = f.ui().lblCounter->text();
        const std::size_t seen = f.sensor().requestsSeen();
        QSignalSpy ticks(f.ui().Timer2, &QTimer::timeout);
        // Three ticks give a second message the chance to appear, if there were one.
        QVERIFY(f.window->waitFor([&] { return ticks.count() >= 3; }));
        QVERIFY(f.ui().Timer2->isActive());
        QCOMPARE(f.ui().lblCounter->text(), counter);
        QCOMPARE(f.window->messages().size(), std::size_t(1));

        // The operator chooses the port again: polling resumes without a new start.
        QVERIFY(f.sensor().reopen());
        f.window->choosePort(1);
        QVERIFY(f.vars().PortReady);
        QVERIFY(f.awaitPolls(3));
        QVERIFY(f.window->waitFor([&] { return f.sensor().requestsSeen() > seen + 1; }));
        // Taken after the port was chosen again, so the wait below can be met only by new answers,
        // not by those counted before the line closed.
        const int answers = f.vars().RecvCount;
        QVERIFY(f.window->waitFor([&] { return f.vars().RecvCount > answers; }));
        QCOMPARE(f.window->messages().size(), std::size_t(1));
        f.ui().cmdStopOnce->click();
    }

    // A message box runs an event loop of its own, which paints: what a tick has changed is on the
    // screen when its box comes up, the poll counted and the notifications shown.
    void aTicksMessageBoxFindsTheTickOnScreen_data()
    {
        QTest::addColumn<bool>("lineGone");
        QTest::addColumn<QString>("message");
        QTest::newRow("a field that is no number") << false << QStringLiteral("你输入的设备地址格式有误!");
        QTest::newRow("the line gone") << true << kPortClosed;
    }

    void aTicksMessageBoxFindsTheTickOnScreen()
    {
        QFETCH(bool, lineGone);
        QFETCH(QString, message);
        SensorFixture f;
        f.startPolling(QStringLiteral("100"));
        QVERIFY(f.awaitPolls(2));
        QVERIFY(f.window->waitFor([&] { return f.vars().RecvCount >= 2; }));

        // A copy of what the operator would see when the box comes up. Reading the controls after
        // the tick could not tell whether a change came before the box or after it.
        struct Seen
        {
            QString text, polls, notifications, dump;
            std::int32_t recvCount;
            Lamp lamp;
        };
        std::vector<Seen> seen;
        const Controls& ui = f.ui();
        // The sink runs where a message box would open, in the middle of the tick. From here on
        // the case reads its own list and not the harness's messages.
        setMessageSink([&](const Message& m) {
            seen.push_back({m.text, ui.lblCounter->text(), ui.lblErrCounter->text(),
                            ui.txtState->toPlainText(), f.vars().RecvCount, frontLamp(ui)});
        });
        if (lineGone)
            f.sensor().setFault(sim::Fault::CloseLine, 1);
        else
            ui.txtStationID->setText(QStringLiteral("abc"));
        QVERIFY(f.window->waitFor([&] { return !seen.empty(); }));
        // After its box the tick changes nothing more, and no later tick counts: the timer is
        // stopped, or the port is no longer ready.
        QSignalSpy ticks(ui.Timer2, &QTimer::timeout);
        // A bad field stops the timer, so there is nothing to wait for. With the line gone the
        // timer runs on, and two more ticks are let through to show that they add nothing.
        QVERIFY(!ui.Timer2->isActive() || f.window->waitFor([&] { return ticks.count() >= 2; }));
        ui.cmdStopOnce->click();

        QCOMPARE(seen.size(), std::size_t(1));
        QCOMPARE(seen[0].text, message);
        // The count seen at the box equals the final one, so the tick's poll was counted before
        // the box opened and nothing was counted after it.
        QCOMPARE(seen[0].polls, ui.lblCounter->text());
        QCOMPARE(seen[0].notifications, QString::number(seen[0].recvCount));
        QCOMPARE(seen[0].lamp, lineGone ? Lamp::Red : Lamp::Green);
        // A refused field stops the poll before the receive box is emptied; a closed port after.
        QCOMPARE(seen[0].dump.isEmpty(), lineGone);
    }

    void badFieldDuringPollingTellsOnceAndStopsTheTimer()
    {
        SensorFixture f;
        f.startPolling(QStringLiteral("50"));
        QVERIFY(f.awaitPolls(2));
        f.ui().txtStationID->setText(QStringLiteral("abc"));
        QVERIFY(f.window->waitFor([&] { return !f.window->messages().empty(); }));
        // A bad field stops the timer, unlike a closed line. Otherwise the same message would come
        // up again every 50 ms.
        QVERIFY(!f.ui().Timer2->isActive());
        const QString counter = f.ui().lblCounter->text();
        // The follow-up gives a stray tick time to show itself before the messages and the counter
        // are compared.
        QVERIFY(f.window->awaitFollowUp());
        QCOMPARE(f.window->messageTexts(), QStringList{QStringLiteral("你输入的设备地址格式有误!")});
        QCOMPARE(f.ui().lblCounter->text(), counter);

        // Mended and started again, polling goes on.
        f.ui().txtStationID->setText(QStringLiteral("1"));
        f.startPolling(QStringLiteral("50"));
        QVERIFY(f.awaitPolls(2));
        f.ui().cmdStopOnce->click();
        QCOMPARE(f.window->messages().size(), std::size_t(1));
    }

    void emptyCountDuringPollingBecomesOne()
    {
        SensorFixture f;
        f.startPolling(QStringLiteral("50"));
        QVERIFY(f.awaitPolls(1));
        f.ui().txtDataLength->setText(QString());
        QVERIFY(f.awaitPolls(2));
        // A tick mends the field itself by writing 1 into it and polls on without a message. A
        // poll by the button refuses such a count instead.
        QCOMPARE(f.ui().txtDataLength->text(), QStringLiteral("1"));
        QVERIFY(f.ui().Timer2->isActive());
        f.ui().cmdStopOnce->click();
        QVERIFY(f.window->messages().empty());
    }

    void tickWhilePortNotReadySendsNothingButMendsTheCount()
    {
        SensorFixture f;
        f.vars().PortReady = false;
        f.ui().lblCounter->setText(QStringLiteral("5"));
        f.ui().txtDataLength->setText(QStringLiteral("two"));
        // One direct call stands for one tick. The count is mended before the port matters, so
        // "two" becomes 1 even though nothing is sent.
        window::measuring::onTick(f.ctx());
        // A tick that sends nothing must not count as a poll, or the two counters would drift
        // apart while the port is closed.
        QCOMPARE(f.ui().lblCounter->text(), QStringLiteral("5"));
        QCOMPARE(f.ui().txtDataLength->text(), QStringLiteral("1"));
        QVERIFY(f.window->awaitFollowUp());
        QCOMPARE(f.sensor().requestsSeen(), std::size_t(1));
        QVERIFY(f.window->messages().empty());
    }

    void counterWrapsPast65535()
    {
        SensorFixture f;
        f.ui().lblCounter->setText(QStringLiteral("65535"));
        window::measuring::onTick(f.ctx());
        // The limit is checked before counting: 65535 is still within it and goes on to 65536, and
        // it is the next tick that finds a value past the limit.
        QCOMPARE(f.ui().lblCounter->text(), QStringLiteral("65536"));
        // Lets the first request reach the sensor before the next tick sends another.
        QVERIFY(f.window->waitFor([&] { return f.sensor().requestsSeen() == 1; }));

        window::measuring::onTick(f.ctx());
        // The counter is first set to 0 and then counts this tick's own poll, which makes 1.
        QCOMPARE(f.ui().lblCounter->text(), QStringLiteral("1"));

        // A wrapping tick that finds the port not ready shows 0.
        f.ui().lblCounter->setText(QStringLiteral("65536"));
        f.vars().PortReady = false;
        window::measuring::onTick(f.ctx());
        // The reset comes before the look at the port and the counting after it, so here the 0
        // stays.
        QCOMPARE(f.ui().lblCounter->text(), QStringLiteral("0"));
    }

    void stopWhileIdleChangesNothing()
    {
        SensorFixture f;
        // Stopping with nothing running is allowed. It leaves both counters at 0, whereas a start
        // would set them to 1.
        f.ui().cmdStopOnce->click();
        QVERIFY(!f.ui().Timer2->isActive());
        QCOMPARE(f.ui().Timer2->interval(), 0);
        QCOMPARE(f.ui().lblCounter->text(), QStringLiteral("0"));
        QCOMPARE(f.ui().lblErrCounter->text(), QStringLiteral("0"));
        QVERIFY(f.window->messages().empty());
    }
};

// Qt Test finds the cases and their _data functions as private slots through the meta-object. The
// fixtures stand outside the slots section and are not run as cases.
QTEST_MAIN(PollingTest)
#include "polling_test.moc"
