// SPDX-License-Identifier: GPL-3.0-or-later
// The request cycle against a line the test drives byte by byte.

#include "core/modbus/request_cycle.h"
#include "core/port/form_vars.h"
#include "raw_line.h"
#include "window/main/lamp.h"
#include "window/main/message_box.h"
#include "window_harness.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QtTest>

using window::Controls;
using window::frontLamp;
using window::Lamp;
using window::Message;
using window::setMessageSink;
using window::showMessage;

using modbus::Frame;

// Plays the device at the far end of a serial line, so that request frames, partial answers and
// hang-ups happen exactly when a test wants them. A request sets the mode and the receive
// threshold; the test takes the frame off the line and sends bytes back, and once the threshold is
// reached the window shows the dump, raises the count and hands the bytes to the decoder of that
// mode. Each test builds its own Fixture, whose decoders record what they are given. Where a test
// must prove that nothing more happened, it ends with followUp and then checks the totals.
class RequestCycleTest : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so line, declared first, outlives the window that
    // has its device open. Its path is also needed before the window can be built, which is why
    // window is a pointer filled in by the constructor body.
    struct Fixture
    {
        RawLine line;
        std::unique_ptr<WindowHarness> window;
        std::vector<QByteArray> decoded; // what the test decoder was given
        int mode = 0;

        Fixture()
        {
            HarnessOptions options;
            // With the harness's sensor not started, the line carries no answers but those the
            // test sends.
            options.startSensor = false;
            options.device = line.devicePath();
            window = std::make_unique<WindowHarness>(options);
            using modbus::Mode;
            // Recorders stand in for the decoders of these five modes. Write gets none, so a write
            // answer adds nothing to decoded.
            for (Mode m : {Mode::Poll, Mode::ReadOne, Mode::ReadAll, Mode::ChangeAddress, Mode::ReadAddress})
                cycle().replaceDecoder(m, [this, m](const QByteArray& answer) {
                    decoded.push_back(answer);
                    mode = int(m);
                });
        }
        modbus::RequestCycle& cycle() { return window->tool().context().cycle; }
        const Controls& ui() { return window->ui(); }
        port::FormVars& vars() { return window->vars(); }
        // Asks address 1 for count registers from register 0 with function 3. The callback fills
        // in just the bytes that differ from zero; the CRC is added by sendRead. For count 2 the
        // line carries 01 03 00 00 00 02 C4 0B. Only the low count byte is set, so count must stay
        // within 255. The result is false when the port is closed.
        bool sendPoll(int count)
        {
            cycle().beginRead();
            return cycle().sendRead(modbus::Mode::Poll, [count](Frame& f) {
                f[0] = 1;
                f[1] = 3;
                f[5] = static_cast<std::uint8_t>(count);
            });
        }
        // Bytes that came and are waiting for the threshold, as the port holds them.
        bool awaitBuffered(int count)
        {
            // Waits for an exact number, so it suits amounts below the threshold; bytes that reach
            // the threshold are taken out of the buffer for decoding.
            return window->waitFor([&] { return window->tool().comm().inBufferCount() == count; });
        }
        // The marker after which nothing more may have happened: a one-register poll on `far`, its
        // answer sent by the test, and its decoding. A late notification would come before it.
        bool followUp(RawLine& far)
        {
            // Taken before the request, so the wait below counts from here and the marker works
            // after any number of earlier decodings.
            const std::size_t before = decoded.size();
            // The next frame read from far must be this very request, so a test has to read its
            // own earlier request off the line first.
            if (!sendPoll(1) || far.readFrame() != QByteArray::fromHex("010300000001840A"))
                return false;
            // One register makes a 7-byte answer: 3 header bytes, 2 data bytes (value 1) and 2 CRC
            // bytes.
            far.send(QByteArray::fromHex("01030200017984"));
            return window->waitFor([&] { return decoded.size() == before + 1; });
        }
    };

private slots:
    void readAnswerOfFullLengthIsDecodedOnce()
    {
        Fixture f;
        QVERIFY(f.line.ok());
        QVERIFY(f.sendPoll(2));
        // 3 header bytes, 2 registers of 2 bytes and 2 CRC bytes: 3 + 4 + 2 = 9.
        QCOMPARE(f.vars().ExpectLen, std::int16_t(9));
        QCOMPARE(f.vars().RecvMode, std::int16_t(1));
        // The command echo puts a space after each byte, while the receive dump checked below puts
        // one before it.
        QCOMPARE(f.ui().txtCommand->text(), QStringLiteral("01 03 00 00 00 02 C4 0B "));
        // Yellow means sent and still waiting; it turns green when the answer has come.
        QCOMPARE(frontLamp(f.ui()), Lamp::Yellow);
        QCOMPARE(f.line.readFrame(), QByteArray::fromHex("010300000002C40B"));

        f.line.send(QByteArray::fromHex("01030400F1012CAB8D"));
        QVERIFY(f.window->waitFor([&] { return !f.decoded.empty(); }));
        QCOMPARE(f.decoded[0], QByteArray::fromHex("01030400F1012CAB8D"));
        QCOMPARE(f.ui().txtState->toPlainText(), QStringLiteral(" 01 03 04 00 F1 01 2C AB 8D"));
        QCOMPARE(f.vars().RecvCount, 1);
        QCOMPARE(f.ui().lblErrCounter->text(), QStringLiteral("1"));
        QCOMPARE(frontLamp(f.ui()), Lamp::Green);
        // Once: the follow-up's answer is the only other one counted and decoded.
        QVERIFY(f.followUp(f.line));
        QCOMPARE(f.decoded.size(), size_t(2));
        QCOMPARE(f.vars().RecvCount, 2);
    }

    void shortAnswerRaisesNothingAndIsDiscardedByTheNextRequest()
    {
        Fixture f;
        f.cycle().beginRead();
        // Asks for 20 registers from register 2, so the threshold is 3 + 40 + 2 = 45 bytes.
        f.cycle().sendRead(modbus::Mode::ReadAll, [](Frame& fr) {
            fr[0] = 1;
            fr[1] = 3;
            fr[3] = 2;
            fr[5] = 20;
        });
        QCOMPARE(f.vars().ExpectLen, std::int16_t(45));
        f.line.readFrame();
        // One byte short of the threshold. The filler 11 cannot be mistaken for the follow-up's
        // answer.
        f.line.send(QByteArray(44, '\x11'));
        QVERIFY(f.awaitBuffered(44));
        QVERIFY(f.decoded.empty());
        QCOMPARE(f.vars().RecvCount, 0);
        QCOMPARE(f.ui().txtState->toPlainText(), QString());

        // The next request discards the 44 bytes: its own answer is all that is decoded.
        QVERIFY(f.followUp(f.line));
        // Had the 44 bytes stayed in the buffer, they would already exceed the follow-up's
        // threshold of 7 and the decoder would have been given them instead.
        QCOMPARE(f.decoded[0], QByteArray::fromHex("01030200017984"));
        QCOMPARE(f.vars().RecvCount, 1);
    }

    void bytesReachingTheThresholdAgainAreDecodedInTheSameMode()
    {
        Fixture f;
        QVERIFY(f.sendPoll(1));
        f.line.readFrame();
        f.line.send(QByteArray::fromHex("01030200017984"));
        QVERIFY(f.window->waitFor([&] { return f.decoded.size() == 1; }));
        // A second 7-byte answer with no request in between: the threshold and the mode of the
        // first request still hold.
        f.line.send(QByteArray::fromHex("01030200027985"));
        QVERIFY(f.window->waitFor([&] { return f.decoded.size() == 2; }));
        QCOMPARE(f.mode, 1);
        QCOMPARE(f.vars().RecvCount, 2);
    }

    void anAnswerInPiecesIsNotifiedOnceWhenComplete()
    {
        Fixture f;
        QVERIFY(f.sendPoll(2));
        f.line.readFrame();
        const QByteArray answer = QByteArray::fromHex("01030400F1012CAB8D");
        f.line.send(answer.left(3));
        // Waiting for each piece to arrive keeps the pieces apart; sent back to back they could be
        // received as one, and the test would not see the steps at 3 and 6 bytes.
        QVERIFY(f.awaitBuffered(3));
        f.line.send(answer.mid(3, 3));
        QVERIFY(f.awaitBuffered(6));
        QCOMPARE(f.vars().RecvCount, 0);
        f.line.send(answer.mid(6));
        QVERIFY(f.window->waitFor([&] { return f.decoded.size() == 1; }));
        QCOMPARE(f.decoded[0], answer);
        QVERIFY(f.followUp(f.line));
        // One for the answer completed at 9 bytes and one for the follow-up; a notification for
        // each piece would give more.
        QCOMPARE(f.vars().RecvCount, 2);
    }

    void closedPortOnAReadTellsOnceAndSendsNothing()
    {
        Fixture f;
        // A first poll that succeeds leaves an echo on the screen, so the failed one can be shown
        // not to have touched it.
        QVERIFY(f.sendPoll(2));
        f.line.readFrame();
        const QString echo = f.ui().txtCommand->text();
        f.window->tool().comm().setPortOpen(false);
        // Set by hand so that finding it false below proves the failed read cleared it.
        f.window->vars().PortReady = true;

        QVERIFY(!f.sendPoll(2));
        QCOMPARE(f.window->messageTexts(),
                 QStringList{QStringLiteral("打开串口出错，请确定串口是否已被占用")});
        QCOMPARE(f.window->messages()[0].caption, QStringLiteral("PX4719E土壤水分温度传感器工具软件"));
        QCOMPARE(frontLamp(f.ui()), Lamp::Red);
        QVERIFY(!f.vars().PortReady);
        // A read checks the port before it writes its echo, so the text is still that of the first
        // poll.
        QCOMPARE(f.ui().txtCommand->text(), echo);
        QVERIFY(f.vars().CmdHex.isEmpty());
    }

    void echoFirstRequestShowsItsEchoEvenWhenThePortIsClosed()
    {
        Fixture f;
        f.window->tool().comm().setPortOpen(false);
        f.vars().PortReady = true;
        // Address 1, register 2, value 100 (hex 64) become 01 06 00 02 00 64, followed by the CRC
        // 29 E1.
        f.cycle().sendEchoFirst(modbus::Mode::Write, modbus::writeFrame(1, 0, 2, 100));
        QCOMPARE(f.ui().txtCommand->text(), QStringLiteral("01 06 00 02 00 64 29 E1 "));
        QCOMPARE(frontLamp(f.ui()), Lamp::Red);
        // Unlike a read, this request reports a closed port by the red lamp alone: no box comes
        // up, PortReady stays set and the receive mode is still switched to 4.
        QVERIFY(f.window->messages().empty());
        QVERIFY(f.vars().PortReady);
        QCOMPARE(f.vars().RecvMode, std::int16_t(4));
    }

    void writeAnswerIsOnlyShown()
    {
        Fixture f;
        f.cycle().sendEchoFirst(modbus::Mode::Write, modbus::writeFrame(1, 0, 2, 100));
        // A write turns the lamp green as soon as it is sent, where a read shows yellow until its
        // answer comes.
        QCOMPARE(frontLamp(f.ui()), Lamp::Green);
        QCOMPARE(f.vars().ExpectLen, std::int16_t(6));
        QCOMPARE(f.line.readFrame(), QByteArray::fromHex("01060002006429E1"));
        // Six bytes without a CRC are enough here, since the threshold for a write is 6.
        f.line.send(QByteArray::fromHex("010600020064"));
        QVERIFY(f.window->waitFor([&] { return f.vars().RecvCount == 1; }));
        QCOMPARE(f.ui().txtState->toPlainText(), QStringLiteral(" 01 06 00 02 00 64"));
        QVERIFY(f.decoded.empty());
        QCOMPARE(frontLamp(f.ui()), Lamp::Green);
    }

    // A box runs an event loop of its own, which paints: what the operator saw before it must be there.
    void aClosedPortIsOnScreenWhenItsBoxComesUp()
    {
        // Both start with values the checks below reject, so a box that never came up fails the
        // test.
        QString dumpAtBox = QStringLiteral("no box");
        Lamp lampAtBox = Lamp::Green;
        Fixture f;
        QVERIFY(f.sendPoll(2));
        f.line.readFrame();
        f.line.send(QByteArray::fromHex("01030400F1012CAB8D"));
        // The box must hold a dump first; otherwise finding it empty later would not show that the
        // request had cleared it.
        QVERIFY(f.window->waitFor([&] { return !f.ui().txtState->toPlainText().isEmpty(); }));
        f.window->tool().comm().setPortOpen(false);
        setMessageSink([&](const Message&) {
            dumpAtBox = f.ui().txtState->toPlainText();
            lampAtBox = frontLamp(f.ui());
        });

        // The sink runs inside this call, so it sees the window as it stands when the box is
        // raised.
        QVERIFY(!f.sendPoll(2));
        QCOMPARE(dumpAtBox, QString());
        QCOMPARE(lampAtBox, Lamp::Red);
    }

    void aBoxFromADecoderComesAfterTheDumpAndTheCount()
    {
        QString dumpAtBox;
        QString countAtBox;
        Fixture f;
        setMessageSink([&](const Message&) {
            dumpAtBox = f.ui().txtState->toPlainText();
            countAtBox = f.ui().lblErrCounter->text();
        });
        // Takes the place of the recorder for Poll and raises its box from within the decoding.
        // What the sink reads at that moment must therefore have been put on screen before the
        // decoder was called.
        f.cycle().replaceDecoder(modbus::Mode::Poll,
                                 [](const QByteArray&) { showMessage(QStringLiteral("decoded")); });
        QVERIFY(f.sendPoll(2));
        f.line.readFrame();
        f.line.send(QByteArray::fromHex("01030400F1012CAB8D"));
        // dumpAtBox is filled by the sink alone, so this waits for the box and not merely for the
        // answer.
        QVERIFY(f.window->waitFor([&] { return !dumpAtBox.isEmpty(); }));
        QCOMPARE(dumpAtBox, QStringLiteral(" 01 03 04 00 F1 01 2C AB 8D"));
        QCOMPARE(countAtBox, QStringLiteral("1"));
    }

    // The receive box takes typing like any text box; the next request empties it and the answer
    // fills it, whatever was typed, and the typing cannot be undone into the dump.
    void typingInTheReceiveBoxGoesWithTheNextExchange_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("scrolled");
        QTest::newRow("one line") << QStringList{QStringLiteral("abc")} << false;
        // Six lines are more than the box shows at once; the scroll bar check in the test confirms
        // it.
        QTest::newRow("lines enough to scroll")
            << QStringLiteral("1 2 3 4 5 6").split(QLatin1Char(' ')) << true;
    }

    void typingInTheReceiveBoxGoesWithTheNextExchange()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, scrolled);
        Fixture f;
        QPlainTextEdit* box = f.ui().txtState;
        QVERIFY(f.window->activate());
        // The viewport is the part of a text edit that receives mouse clicks; the click gives the
        // box the focus for typing.
        QTest::mouseClick(box->viewport(), Qt::LeftButton);
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClicks(box, lines[i]);
        }
        QCOMPARE(box->toPlainText(), lines.join(QLatin1Char('\n')));
        // There must be something to undo and, in the second row, something scrolled, or the
        // checks after the request would prove nothing.
        QVERIFY(box->document()->isUndoAvailable());
        QCOMPARE(box->verticalScrollBar()->value() > 0, scrolled);

        QVERIFY(f.sendPoll(2));
        // The box is emptied within the request itself, before any answer, and its undo history
        // and scroll position go with the text.
        QCOMPARE(box->toPlainText(), QString());
        QVERIFY(!box->document()->isUndoAvailable());
        QCOMPARE(box->verticalScrollBar()->value(), 0);

        f.line.readFrame();
        f.line.send(QByteArray::fromHex("01030400F1012CAB8D"));
        QVERIFY(f.window->waitFor([&] { return !box->toPlainText().isEmpty(); }));
        const QString dump = QStringLiteral(" 01 03 04 00 F1 01 2C AB 8D");
        QCOMPARE(box->toPlainText(), dump);
        // Filling in the dump must not become an undo step either, or undoing would take the
        // answer away.
        QVERIFY(!box->document()->isUndoAvailable());
        // Typing goes on where the cursor is: after the dump.
        QTest::keyClicks(box, QStringLiteral("x"));
        QCOMPARE(box->toPlainText(), dump + QStringLiteral("x"));
    }

    void aLostLineCountsAsANotificationWithoutDecoding()
    {
        Fixture f;
        QVERIFY(f.sendPoll(2));
        f.line.readFrame();
        f.line.hangUp();
        // No bytes have arrived: the loss of the line alone raises the count.
        QVERIFY(f.window->waitFor([&] { return f.vars().RecvCount == 1; }));
        QCOMPARE(f.ui().lblErrCounter->text(), QStringLiteral("1"));
        QVERIFY(f.decoded.empty());
        QCOMPARE(frontLamp(f.ui()), Lamp::Yellow); // a non-receive event leaves the lamp alone
        QVERIFY(!f.window->tool().comm().portOpen());

        // A vanished device must not go on reporting: on a new line, the follow-up's answer is
        // the only notification after the first.
        RawLine next;
        // Points port 1 at the new line, so that opening the port again reaches next and not the
        // line that was hung up.
        qputenv("TR58H61_COM1", QByteArray::fromStdString(next.devicePath()));
        QVERIFY(f.window->tool().comm().setPortOpen(true));
        QVERIFY(f.followUp(next));
        QCOMPARE(f.vars().RecvCount, 2);
        // The loss was counted but not decoded, so two notifications leave one decoding.
        QCOMPARE(f.decoded.size(), size_t(1));
    }
};

// Supplies a main that creates the application and runs each private slot as a test, using the
// _data slots for rows. The class is declared in a source file, so its moc output has to be
// included below.
QTEST_MAIN(RequestCycleTest)
#include "request_cycle_test.moc"
