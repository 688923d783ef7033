// SPDX-License-Identifier: GPL-3.0-or-later
// The window where real lines fail: an adapter that hands back every byte it sends, a device that
// is pulled and plugged back in while polling, and a temperature below freezing.

#include "core/modbus/frame.h"
#include "core/port/form_vars.h"
#include "core/port/ms_comm.h"
#include "echo_relay.h"
#include "raw_line.h"
#include "window/main/lamp.h"
#include "window/main/line_texts.h"
#include "window/main/message_box.h"
#include "window_harness.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using window::Controls;

namespace {

using Button = std::function<QPushButton*(const Controls&)>;
using Prepare = std::function<void(const Controls&)>;

// Everything the operator reads after a step: every field's text and the receive box.
QStringList shownTexts(const Controls& ui)
{
    QStringList texts;
    for (const QLineEdit* field : ui.frmMain->findChildren<QLineEdit*>())
        texts << field->objectName() + QLatin1Char('=') + field->text();
    texts << QStringLiteral("txtState=") + ui.txtState->toPlainText();
    return texts;
}

bool echoNoted(const Controls& ui)
{
    return ui.imgConnected->toolTip().contains(window::linetext::echoingAdapter());
}

// A poll first (the read that tells whether the line echoes), then the step, each awaited; what
// the window shows then.
QStringList runSteps(WindowHarness& w, sim::SimulatedSensor& sensor, const Prepare& prepare,
                     const Button& button)
{
    sensor.setMoisture(24);
    sensor.setTemperature(18.5);
    if (!w.clickAndAwaitAnswer(w.ui().comDoOnce))
        return {QStringLiteral("the poll went unanswered")};
    prepare(w.ui());
    if (!w.clickAndAwaitAnswer(button(w.ui())))
        return {QStringLiteral("the step went unanswered")};
    return shownTexts(w.ui());
}

} // namespace

class RealLineTest : public QObject
{
    Q_OBJECT

private slots:
    // Each kind of request reads the same through an adapter that echoes as through one that does
    // not: the echo is dropped before the answer is counted and decoded, and the receive box
    // shows the answer alone.
    void echoingAdapterReadsAsAPlainOne_data()
    {
        QTest::addColumn<Prepare>("prepare");
        QTest::addColumn<Button>("button");
        const Prepare nothing = [](const Controls&) {};
        QTest::newRow("poll") << nothing << Button([](const Controls& ui) { return ui.comDoOnce; });
        QTest::newRow("single read") << nothing << Button([](const Controls& ui) { return ui.cmdREAD[2]; });
        QTest::newRow("voltage read") << nothing << Button([](const Controls& ui) { return ui.cmdREADV[0]; });
        QTest::newRow("read-all") << nothing << Button([](const Controls& ui) { return ui.Command2; });
        QTest::newRow("write") << Prepare([](const Controls& ui) {
            ui.txtsetValue[2]->setText(QStringLiteral("1.5"));
        }) << Button([](const Controls& ui) { return ui.cmdSet[2]; });
        QTest::newRow("address read") << nothing << Button([](const Controls& ui) { return ui.cmdReadAdd; });
        QTest::newRow("address change") << Prepare([](const Controls& ui) {
            ui.txtSetID[0]->setText(QStringLiteral("1"));
            ui.txtSetID[1]->setText(QStringLiteral("7"));
        }) << Button([](const Controls& ui) { return ui.cmdChangeID; });
        QTest::newRow("calibration low")
            << nothing << Button([](const Controls& ui) { return ui.txtRead100; });
        QTest::newRow("calibration high")
            << nothing << Button([](const Controls& ui) { return ui.cmdRead0; });
    }
    void echoingAdapterReadsAsAPlainOne()
    {
        QFETCH(Prepare, prepare);
        QFETCH(Button, button);

        QStringList plain;
        {
            WindowHarness w;
            plain = runSteps(w, w.sensor(), prepare, button);
            QVERIFY(!w.tool().comm().lineEchoes());
            QVERIFY2(!echoNoted(w.ui()), "a line without echo says nothing of it");
            QVERIFY(w.messages().empty());
        }

        sim::SimulatedSensor sensor;
        QVERIFY(sensor.start());
        EchoRelay relay(sensor.devicePath());
        QVERIFY(relay.ok());
        HarnessOptions options;
        options.device = relay.devicePath();
        options.startSensor = false;
        WindowHarness w(options);
        QCOMPARE(runSteps(w, sensor, prepare, button), plain);
        QVERIFY(w.tool().comm().lineEchoes());
        QVERIFY2(echoNoted(w.ui()), qPrintable(w.ui().imgConnected->toolTip()));
        QVERIFY(w.messages().empty());

        // Opening the port again starts undecided.
        w.choosePort(1);
        QVERIFY(!w.tool().comm().lineEchoes());
        QVERIFY(!echoNoted(w.ui()));
        QVERIFY(w.clickAndAwaitAnswer(w.ui().comDoOnce));
        QVERIFY(w.tool().comm().lineEchoes());
    }

    // An adapter whose echo fails after its first request: the echo is decided for each request,
    // so the sensor's answer to a later write (a copy of the request, with no echo before it) is
    // taken as the answer, not dropped as the echo; and a write that is echoed still counts once.
    void anEchoThatStopsLosesNoWritesAnswer()
    {
        sim::SimulatedSensor sensor;
        QVERIFY(sensor.start());
        EchoRelay relay(sensor.devicePath(), 8); // the first request's eight bytes only
        QVERIFY(relay.ok());
        HarnessOptions options;
        options.device = relay.devicePath();
        options.startSensor = false;
        WindowHarness w(options);
        QVERIFY(w.clickAndAwaitAnswer(w.ui().comDoOnce));
        QVERIFY(w.tool().comm().lineEchoes());
        w.ui().txtsetValue[2]->setText(QStringLiteral("1.5"));
        const std::int32_t before = w.vars().RecvCount;
        QVERIFY2(w.clickAndAwaitAnswer(w.ui().cmdSet[2]), "the write's answer was dropped as an echo");
        QCOMPARE(sensor.readRegister(4), std::uint16_t(1500));
        QCOMPARE(w.vars().RecvCount, before + 1);
        QVERIFY(w.ui().txtState->toPlainText().contains(QStringLiteral("01 06 00 04 05 DC")));
        QVERIFY(w.messages().empty());
    }

    void aWriteEchoedAndAnsweredCountsOnce()
    {
        sim::SimulatedSensor sensor;
        QVERIFY(sensor.start());
        EchoRelay relay(sensor.devicePath());
        QVERIFY(relay.ok());
        HarnessOptions options;
        options.device = relay.devicePath();
        options.startSensor = false;
        WindowHarness w(options);
        QVERIFY(w.clickAndAwaitAnswer(w.ui().comDoOnce));
        w.ui().txtsetValue[2]->setText(QStringLiteral("1.5"));
        const std::int32_t before = w.vars().RecvCount;
        QVERIFY(w.clickAndAwaitAnswer(w.ui().cmdSet[2]));
        // A second poll answered shows that nothing of the write was left to count again.
        QVERIFY(w.clickAndAwaitAnswer(w.ui().comDoOnce));
        QCOMPARE(w.vars().RecvCount, before + 2);
        QCOMPARE(sensor.readRegister(4), std::uint16_t(1500));
    }

    // The adapter pulled and plugged back in, twenty times while polling at 100 ms: while it is
    // gone the read-outs keep their values in grey with the time of the last answer, and when the
    // same device is back at the same path the window opens it by itself and polling goes on.
    void deviceRemovedAndRecreatedWhilePolling()
    {
        QTemporaryDir linkDir;
        HarnessOptions options;
        options.sensor.linkPath = linkDir.filePath(QStringLiteral("ttyUSB-replugged")).toStdString();
        WindowHarness w(options);
        const Controls& ui = w.ui();
        ui.txtTimerSet->setText(QStringLiteral("100"));
        ui.cmdOneM->click();
        for (int replug = 0; replug < 20; ++replug) {
            const std::int32_t before = w.vars().RecvCount;
            QVERIFY2(w.waitFor([&] { return w.vars().RecvCount > before + 1; }),
                     qPrintable(QStringLiteral("no answers before replug %1").arg(replug)));
            const QString shown = ui.txtValue[0]->text();
            QCOMPARE(ui.txtValue[0]->palette().color(QPalette::Text), QColor(Qt::black));

            w.sensor().stop(); // pulled: the line hangs up and the device node goes
            QVERIFY(w.waitFor([&] { return !w.tool().comm().portOpen(); }));
            for (QLineEdit* readout : {ui.txtValue[0], ui.txtValue[1]}) {
                QCOMPARE(readout->palette().color(QPalette::Text), QColor(Qt::gray));
                QVERIFY2(readout->toolTip().contains(QDate::currentDate().toString(Qt::ISODate)),
                         qPrintable(readout->toolTip()));
            }
            QCOMPARE(ui.txtValue[0]->text(), shown);
            QVERIFY(ui.Timer2->isActive());

            QVERIFY(w.sensor().start()); // plugged back in: the same path again
            QVERIFY(w.waitFor([&] { return w.tool().comm().portOpen() && w.vars().PortReady; }));
            QVERIFY(w.messages().size() <= 1); // the tick that found the port closed, once
            QCOMPARE(ui.txtValue[0]->palette().color(QPalette::Text), QColor(Qt::black));
            QVERIFY(ui.txtValue[0]->toolTip().isEmpty());
            w.takeMessages();
        }
        const std::int32_t before = w.vars().RecvCount;
        QVERIFY(w.waitFor([&] { return w.vars().RecvCount > before + 2; }));
        ui.cmdStopOnce->click();
    }

    // With the real modal box, not the tests' recorder: the tick that finds the port pulled
    // brings up the closed-port box, and once the adapter is back polling goes on behind the box,
    // which says the port is open again. Everything is looked at from a timer of the test's own,
    // which runs in the box's loop as it would if the box held up the polling tick.
    void pollingGoesOnBehindTheRealBoxAfterAReplug()
    {
        QTemporaryDir linkDir;
        HarnessOptions options;
        options.sensor.linkPath = linkDir.filePath(QStringLiteral("ttyUSB-replugged")).toStdString();
        WindowHarness w(options);
        window::setMessageSink({});
        const Controls& ui = w.ui();
        ui.txtTimerSet->setText(QStringLiteral("100"));
        ui.cmdOneM->click();
        QVERIFY(w.waitFor([&] { return w.vars().RecvCount > 2; }));

        const auto box = [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); };
        enum class Stage
        {
            Pulled,
            BoxUp,
            Replugged,
            AnsweredBehindTheBox,
            GaveUp
        } stage = Stage::Pulled;
        std::int32_t atReplug = 0;
        QString told;
        QTimer look;
        QElapsedTimer clock;
        clock.start();
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (clock.elapsed() > 15000) {
                stage = Stage::GaveUp;
            } else if (stage == Stage::Pulled && box()) {
                stage = Stage::BoxUp;
                QVERIFY(w.sensor().start()); // plugged back in at the same path
                atReplug = w.vars().RecvCount;
                stage = Stage::Replugged;
            } else if (stage == Stage::Replugged && box() && w.vars().RecvCount > atReplug + 2) {
                told = box()->informativeText();
                stage = Stage::AnsweredBehindTheBox;
            } else {
                return;
            }
            if (stage == Stage::AnsweredBehindTheBox || stage == Stage::GaveUp) {
                look.stop();
                if (QMessageBox* shown = box())
                    shown->accept(); // the operator presses OK at last
            }
        });
        look.start(20);
        w.sensor().stop(); // pulled: the line hangs up and the device node goes
        QVERIFY(
            w.waitFor([&] { return stage == Stage::AnsweredBehindTheBox || stage == Stage::GaveUp; }, 30000));
        QCOMPARE(stage, Stage::AnsweredBehindTheBox);
        QCOMPARE(told, QStringLiteral("串口已重新打开。"));
        QVERIFY(w.waitFor([&] { return !box(); }));
        const std::int32_t after = w.vars().RecvCount;
        QVERIFY(w.waitFor([&] { return w.vars().RecvCount > after + 1; }));
        ui.cmdStopOnce->click();
    }

    // The operator's own choice ends the wait for the device: "停止", or another port chosen.
    void operatorsChoiceEndsTheWait_data()
    {
        QTest::addColumn<bool>("stopPolling");
        QTest::newRow("停止") << true;
        QTest::newRow("another port") << false;
    }
    void operatorsChoiceEndsTheWait()
    {
        QFETCH(bool, stopPolling);
        QTemporaryDir linkDir;
        HarnessOptions options;
        options.sensor.linkPath = linkDir.filePath(QStringLiteral("ttyUSB-replugged")).toStdString();
        WindowHarness w(options);
        w.ui().txtTimerSet->setText(QStringLiteral("100"));
        w.ui().cmdOneM->click();
        QVERIFY(w.waitFor([&] { return w.vars().RecvCount > 2; }));
        w.sensor().stop();
        QVERIFY(w.waitFor([&] { return !w.tool().comm().portOpen(); }));
        QVERIFY(w.tool().comm().awaitingDevice());
        if (stopPolling)
            w.ui().cmdStopOnce->click();
        else
            w.choosePort(2);
        QVERIFY(!w.tool().comm().awaitingDevice());
        QSignalSpy returned(&w.tool().comm(), &port::MSComm::portReturned);
        QVERIFY(w.sensor().start());
        QVERIFY(!returned.wait(3 * DeviceWatch::kRetryMs));
        QVERIFY(!w.tool().comm().portOpen());
    }

    // Frozen soil: the temperature's read-out takes the sign rule as the moisture's does.
    void temperatureBelowZero_data()
    {
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0") << QByteArray::fromHex("0000") << QStringLiteral("0.0");
        QTest::newRow("-0.1") << QByteArray::fromHex("FFFF") << QStringLiteral("-0.1");
        QTest::newRow("-0.4") << QByteArray::fromHex("FFFC") << QStringLiteral("-0.4");
        QTest::newRow("-40.0") << QByteArray::fromHex("FE70") << QStringLiteral("-40.0");
        QTest::newRow("3000.0") << QByteArray::fromHex("7530") << QStringLiteral("3000.0");
        QTest::newRow("-3553.5") << QByteArray::fromHex("7531") << QStringLiteral("-3553.5");
    }
    void temperatureBelowZero()
    {
        QFETCH(QByteArray, word);
        QFETCH(QString, shown);
        RawLine line;
        QVERIFY(line.ok());
        HarnessOptions options;
        options.startSensor = false;
        options.device = line.devicePath();
        WindowHarness w(options);
        const std::int32_t before = w.vars().RecvCount;
        w.ui().comDoOnce->click();
        QCOMPARE(line.readFrame().size(), 8);
        QByteArray answer = QByteArray::fromHex("01030400F0") + word;
        const modbus::CrcBytes crc =
            modbus::Crc16(reinterpret_cast<const std::uint8_t*>(answer.constData()), int(answer.size()) - 1);
        answer.append(char(crc.HiByte)).append(char(crc.LoByte));
        line.send(answer);
        QVERIFY(w.waitFor([&] { return w.vars().RecvCount != before; }));
        QCOMPARE(w.ui().txtValue[0]->text(), QStringLiteral("24.0"));
        QCOMPARE(w.ui().txtValue[1]->text(), shown);
    }
};

QTEST_MAIN(RealLineTest)
#include "real_line_test.moc"
