// SPDX-License-Identifier: GPL-3.0-or-later
// Faults on the line against the simulated sensor: every fault in every response mode, the line
// pulled while polling, and a sensor slower than the poll interval.

#include "core/modbus/request_cycle.h"
#include "core/port/form_vars.h"
#include "raw_line.h"
#include "window/main/lamp.h"
#include "window_harness.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <poll.h>
#include <unistd.h>

using window::Controls;
using window::frontLamp;
using window::Lamp;

Q_DECLARE_METATYPE(sim::Fault)

namespace {

const QString kPortClosed = QStringLiteral("打开串口出错，请确定串口是否已被占用");
const QString kKept = QStringLiteral("kept");

// The window against the simulated sensor, its line at a path that survives a reopen.
struct SensorFixture
{
    QTemporaryDir linkDir;
    std::unique_ptr<WindowHarness> window;

    explicit SensorFixture(sim::Options sensor = {})
    {
        HarnessOptions options;
        sensor.linkPath = linkDir.filePath(QStringLiteral("sensor-line")).toStdString();
        options.sensor = sensor;
        window = std::make_unique<WindowHarness>(options);
    }
    const Controls& ui() { return window->ui(); }
    port::FormVars& vars() { return window->vars(); }
    sim::SimulatedSensor& sensor() { return window->sensor(); }
};

int counterOf(const QLabel* label)
{
    return label->text().toInt();
}

QString tenths(std::uint16_t value)
{
    return QString::number(value / 10.0, 'f', 1);
}

// One response mode as the operator reaches it: the button, the fields its answer fills (set to a
// marker before the request), the texts a good answer leaves in them and the good answer's length.
struct ModeCase
{
    std::function<QPushButton*(const Controls&)> button;
    std::function<std::vector<QLineEdit*>(const Controls&)> filled;
    std::function<QStringList(sim::SimulatedSensor&)> expected;
    int answerLength;
};

// The bytes a fault that leaves the answer below the threshold puts on the line.
int bytesSentWith(sim::Fault fault, int answerLength)
{
    switch (fault) {
    case sim::Fault::Truncated:
        return answerLength / 2;
    case sim::Fault::Exception:
        return 5;
    default:
        return 0;
    }
}

constexpr std::uint16_t kRegister7 = 1234;

ModeCase modeCase(modbus::Mode mode)
{
    switch (mode) {
    case modbus::Mode::Poll:
        return {[](const Controls& ui) { return ui.comDoOnce; },
                [](const Controls& ui) {
                    return std::vector<QLineEdit*>{ui.txtValue[0], ui.txtValue[1]};
                },
                [](sim::SimulatedSensor& s) {
                    return QStringList{tenths(s.readRegister(0)), tenths(s.readRegister(1))};
                },
                9};
    case modbus::Mode::ReadOne: // row 5 reads register 7 at start register 0
        return {[](const Controls& ui) { return ui.cmdREAD[5]; },
                [](const Controls& ui) { return std::vector<QLineEdit*>{ui.txtsetValue[5]}; },
                [](sim::SimulatedSensor&) { return QStringList{QString::number(kRegister7)}; }, 7};
    case modbus::Mode::ReadAll:
        return {[](const Controls& ui) { return ui.Command2; },
                [](const Controls& ui) { return std::vector<QLineEdit*>{ui.txtsetValue[5]}; },
                [](sim::SimulatedSensor&) { return QStringList{QString::number(kRegister7)}; }, 45};
    case modbus::Mode::ChangeAddress: // from 1 to 1: the sensor stays reachable
        return {[](const Controls& ui) { return ui.cmdChangeID; },
                [](const Controls& ui) { return std::vector<QLineEdit*>{ui.txtStationID}; },
                [](sim::SimulatedSensor&) { return QStringList{QStringLiteral("1")}; }, 6};
    default:
        return {[](const Controls& ui) { return ui.cmdReadAdd; },
                [](const Controls& ui) {
                    return std::vector<QLineEdit*>{ui.txtStationID, ui.txtSetID[0]};
                },
                [](sim::SimulatedSensor&) {
                    return QStringList{QStringLiteral("1"), QStringLiteral("1")};
                },
                7};
    }
}

// The fields as typed for a request of `mode`, the filled ones set to the marker.
void prepare(const Controls& ui, const ModeCase& mode)
{
    ui.txtStationID->setText(QStringLiteral("1"));
    ui.txtFunID->setText(QStringLiteral("3"));
    ui.txtStartID->setText(QStringLiteral("0"));
    ui.txtDataLength->setText(QStringLiteral("2"));
    ui.txtSetID[0]->setText(QStringLiteral("1"));
    ui.txtSetID[1]->setText(QStringLiteral("1"));
    for (QLineEdit* field : mode.filled(ui))
        field->setText(kKept);
}

QStringList textsOf(const std::vector<QLineEdit*>& fields)
{
    QStringList texts;
    for (const QLineEdit* field : fields)
        texts << field->text();
    return texts;
}

enum class Outcome
{
    Nothing,
    Decoded,
    Anything
};

} // namespace

class LineReliabilityTest : public QObject
{
    Q_OBJECT

private slots:
    void faultsInEveryMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<sim::Fault>("fault");
        QTest::addColumn<int>("outcome");
        const struct
        {
            sim::Fault fault;
            const char* name;
            Outcome outcome;
        } faults[] = {
            {sim::Fault::NoAnswer, "no answer", Outcome::Nothing},
            {sim::Fault::Truncated, "truncated", Outcome::Nothing}, // below the threshold
            {sim::Fault::Exception, "exception", Outcome::Nothing}, // five bytes, below every threshold
            {sim::Fault::BadCrc, "bad CRC", Outcome::Decoded},      // the CRC is not looked at
            {sim::Fault::ExtraBytes, "extra bytes", Outcome::Decoded},
            {sim::Fault::Pieces, "pieces", Outcome::Decoded},
            {sim::Fault::ShortCount, "short count", Outcome::Decoded}, // the pairs that came are shown
            {sim::Fault::Garbage, "garbage", Outcome::Anything},
        };
        const struct
        {
            modbus::Mode mode;
            const char* name;
        } modes[] = {{modbus::Mode::Poll, "poll"},
                     {modbus::Mode::ReadOne, "single read"},
                     {modbus::Mode::ReadAll, "read all"},
                     {modbus::Mode::ChangeAddress, "address change"},
                     {modbus::Mode::ReadAddress, "address read"}};
        for (const auto& m : modes)
            for (const auto& f : faults)
                QTest::addRow("%s, %s", m.name, f.name) << int(m.mode) << f.fault << int(f.outcome);
    }
    void faultsInEveryMode()
    {
        QFETCH(int, mode);
        QFETCH(sim::Fault, fault);
        QFETCH(int, outcome);
        SensorFixture f;
        f.sensor().setRegister(7, kRegister7);
        const ModeCase c = modeCase(modbus::modeOf(static_cast<std::int16_t>(mode)));
        prepare(f.ui(), c);

        f.sensor().setFault(fault, 1);
        const std::int32_t before = f.vars().RecvCount;
        c.button(f.ui())->click();
        QCOMPARE(int(f.vars().RecvMode), mode);
        QVERIFY(f.window->waitFor([&] { return f.sensor().requestsSeen() == 1; }));
        if (fault != sim::Fault::NoAnswer)
            QVERIFY(f.window->waitFor([&] { return f.sensor().answersSent() == 1; }));
        if (Outcome(outcome) == Outcome::Nothing) {
            // Whatever the sensor sent has reached the port, and lies there below the threshold.
            const int sent = bytesSentWith(fault, c.answerLength);
            QVERIFY(f.window->waitFor([&] { return f.window->tool().comm().inBufferCount() == sent; }));
            QCOMPARE(f.vars().RecvCount, before);
            QCOMPARE(f.ui().txtState->toPlainText(), QString());
            QCOMPARE(textsOf(c.filled(f.ui())),
                     QStringList(QVector<QString>(c.filled(f.ui()).size(), kKept)));
        } else {
            QVERIFY(f.window->waitFor([&] { return f.vars().RecvCount != before; }));
            QVERIFY(!f.ui().txtState->toPlainText().isEmpty());
            if (Outcome(outcome) == Outcome::Decoded)
                QCOMPARE(textsOf(c.filled(f.ui())), c.expected(f.sensor()));
        }
        QVERIFY(f.window->messages().empty());

        // The next good request is answered and decoded; the spoilt answer was notified once at
        // most, not again later.
        prepare(f.ui(), c);
        QVERIFY(f.window->clickAndAwaitAnswer(c.button(f.ui())));
        QCOMPARE(textsOf(c.filled(f.ui())), c.expected(f.sensor()));
        QCOMPARE(frontLamp(f.ui()), Lamp::Green);
        QCOMPARE(f.vars().RecvCount, before + (Outcome(outcome) == Outcome::Nothing ? 1 : 2));
        QVERIFY(f.window->messages().empty());
    }

    // The far end of the line goes away while polling, a hundred times, and a new one waits at
    // once behind the same path: one message each time, and polling on again by itself.
    void linePulledWhilePolling()
    {
        SensorFixture f;
        f.ui().txtTimerSet->setText(QStringLiteral("50"));
        f.ui().cmdOneM->click();
        for (int cycle = 0; cycle < 100; ++cycle) {
            const std::int32_t answered = f.vars().RecvCount;
            QVERIFY2(f.window->waitFor([&] { return f.vars().RecvCount > answered + 1; }),
                     qPrintable(QStringLiteral("no answers in cycle %1").arg(cycle)));

            QVERIFY(f.sensor().reopen()); // the old line is gone, a new one waits behind the path
            QVERIFY(f.window->waitFor([&] { return !f.window->messages().empty(); }));
            QCOMPARE(f.window->messageTexts(), QStringList{kPortClosed});
            QVERIFY(!f.vars().PortReady);
            QVERIFY(!f.window->tool().comm().portOpen());
            QCOMPARE(frontLamp(f.ui()), Lamp::Red);

            // The same device is back behind the path: the window opens it again by itself, once
            // told, and polling goes on.
            QVERIFY(f.window->waitFor(
                [&] { return f.window->tool().comm().portOpen() && f.vars().PortReady; }, 1000));
            QVERIFY(f.ui().Timer2->isActive());
            QCOMPARE(f.window->messages().size(), std::size_t(1));
            f.window->takeMessages();
        }
        const std::int32_t answered = f.vars().RecvCount;
        QVERIFY(f.window->waitFor([&] { return f.vars().RecvCount > answered + 2; }));
        f.ui().cmdStopOnce->click();
        QVERIFY(f.window->messages().empty());
    }

    // The far end stops reading (a wedged adapter, a virtual COM bridge whose buffer is full):
    // a request that cannot be written is a skipped step, not a lost port. The port stays open,
    // nothing is counted or told, and the next request replaces the stale bytes and is answered.
    void farEndThatStopsReadingSkipsTheWrite()
    {
        RawLine line;
        QVERIFY(line.ok());
        // A second writer on the tool's side of the line fills what the far end does not read.
        const int filler = ::open(line.devicePath().c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
        QVERIFY(filler >= 0);
        const auto closeFiller = qScopeGuard([filler] { ::close(filler); });
        HarnessOptions options;
        options.device = line.devicePath();
        options.startSensor = false;
        WindowHarness w(options);
        QVERIFY(w.tool().comm().portOpen());

        // The kernel moves bytes on to the far end's read buffer a moment later, which makes room
        // again: the line is full once a short wait for room leaves no room for a single byte.
        const QByteArray block(4096, '\x55');
        for (int round = 0, taken = 1; taken > 0; ++round) {
            QVERIFY(round < 100);
            taken = 0;
            for (int size : {4096, 1}) {
                while (::write(filler, block.constData(), static_cast<size_t>(size)) > 0)
                    ++taken;
            }
            QCOMPARE(errno, EAGAIN);
            pollfd room{filler, POLLOUT, 0};
            ::poll(&room, 1, 20);
        }

        const std::int32_t notified = w.vars().RecvCount;
        w.ui().comDoOnce->click();
        QVERIFY(w.tool().comm().portOpen());
        QVERIFY(w.vars().PortReady);
        QCOMPARE(w.vars().RecvCount, notified);
        QVERIFY(w.messages().empty());

        // The next request discards the backlog: after what the far end had already taken, only
        // the new frame arrives, not the one that could not be written.
        w.ui().txtStationID->setText(QStringLiteral("2"));
        w.ui().comDoOnce->click();
        QByteArray sent = line.readUntil(QByteArray::fromHex("020300000002C438"));
        while (sent.startsWith('\x55'))
            sent.remove(0, 1);
        QCOMPARE(sent.toHex(' '), QByteArray("02 03 00 00 00 02 c4 38"));
        line.send(QByteArray::fromHex("0203040064009b0000"));
        QVERIFY(w.waitFor([&] { return w.vars().RecvCount == notified + 1; }));
        QCOMPARE(w.ui().txtValue[0]->text(), QStringLiteral("10.0"));
        QCOMPARE(frontLamp(w.ui()), Lamp::Green);
        QVERIFY(w.messages().empty());
    }

    // Seven registers at 4800 baud, request and answer on the wire and the silence that ends the
    // request, take longer than the 50 ms between polls: answers are lost and the counters part.
    void sensorSlowerThanThePollInterval()
    {
        sim::Options slow;
        slow.baud = 4800;
        slow.turnaroundMicros = 7300; // three and a half characters of silence end a request
        SensorFixture f(slow);
        f.ui().txtDataLength->setText(QStringLiteral("7"));
        f.ui().txtTimerSet->setText(QStringLiteral("50"));
        f.ui().cmdOneM->click();
        const int target = 40;
        QVERIFY(f.window->waitFor([&] { return counterOf(f.ui().lblCounter) >= target; }, 20000));
        f.ui().cmdStopOnce->click();

        const int polls = counterOf(f.ui().lblCounter) - 1;
        const int answers = f.vars().RecvCount - 1;
        qInfo("%d polls, %d answers", polls, answers);
        QCOMPARE(f.ui().lblErrCounter->text(), QString::number(f.vars().RecvCount));
        QVERIFY2(answers < polls, qPrintable(QStringLiteral("%1 polls, %2 answers").arg(polls).arg(answers)));
        QVERIFY(answers <= int(f.sensor().answersSent()));
        QVERIFY(f.window->messages().empty());

        // Back at full speed the window reads the sensor again, once the sensor has answered the
        // polls still queued on the line.
        f.sensor().setLineRate(0, 0);
        QVERIFY(f.window->waitFor([&] { return f.sensor().answersSent() == std::size_t(polls); }));
        QCOMPARE(f.sensor().requestsSeen(), std::size_t(polls));
        f.ui().txtDataLength->setText(QStringLiteral("2"));
        f.ui().txtValue[0]->setText(kKept);
        QVERIFY(f.window->clickAndAwaitAnswer(f.ui().comDoOnce));
        QCOMPARE(f.ui().txtValue[0]->text(), tenths(f.sensor().readRegister(0)));
    }
};

QTEST_MAIN(LineReliabilityTest)
#include "line_test.moc"
