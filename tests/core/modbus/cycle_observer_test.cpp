// SPDX-License-Identifier: GPL-3.0-or-later
// The request cycle without a window: what it reports, in which order, and that a request is on
// the line before any front end hears of it. The far end of the line is driven byte by byte.

#include "core/modbus/request_cycle.h"
#include "core/port/form_vars.h"
#include "core/port/ms_comm.h"
#include "qt_printers.h"
#include "raw_line.h"
#include "sealed.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace Qt::StringLiterals;
using modbus::Mode;
using modbus::Preamble;

QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// Writes down every report, with what the line and the form variables hold at that moment.
class Recorder : public modbus::CycleObserver
{
public:
    Recorder(RawLine& line, const port::FormVars& vars) : m_line(&line), m_vars(vars) {}

    // The line whose far end requestSent reads from.
    void watch(RawLine& line) { m_line = &line; }

    void readFoundPortClosed() override
    {
        events << QStringLiteral("read found port closed, PortReady %1").arg(int(m_vars.PortReady));
    }
    void requestSent(Mode mode, Preamble preamble, const QString& echo) override
    {
        // No event loop runs in here: bytes that arrive now were written before the report.
        events << QStringLiteral("sent mode %1 %2 \"%3\", on the line %4")
                      .arg(int(mode))
                      .arg(QLatin1String(preamble == Preamble::CheckFirst ? "check-first" : "echo-first"))
                      .arg(echo, hex(m_line->readFrame()));
    }
    void echoFirstFoundPortClosed(Mode mode, const QString& echo) override
    {
        events << QStringLiteral("echo-first found port closed, mode %1 \"%2\"").arg(int(mode)).arg(echo);
    }
    void notificationCounted(std::int32_t recvCount) override
    {
        events << QStringLiteral("counted %1").arg(recvCount);
    }
    void answerReceived(const QByteArray& answer) override
    {
        events << QStringLiteral("received %1").arg(hex(answer));
    }
    void answerDispatched(Mode mode) override
    {
        events << QStringLiteral("dispatched mode %1").arg(int(mode));
    }

    QStringList events;

private:
    RawLine* m_line;
    const port::FormVars& m_vars;
};

class CycleObserverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(line.ok());
        qputenv("TR58H61_COM1", QByteArray::fromStdString(line.devicePath()));
        ASSERT_TRUE(comm.setPortOpen(true));
        QObject::connect(&comm, &port::MSComm::OnComm, [this] { cycle.onComm(); });
        for (Mode m : {Mode::Poll, Mode::ReadOne, Mode::ReadAll, Mode::ChangeAddress, Mode::ReadAddress})
            cycle.registerDecoder(m, [this](const QByteArray& answer) {
                recorder.events << QStringLiteral("decoded %1").arg(hex(answer));
            });
    }
    void TearDown() override { qunsetenv("TR58H61_COM1"); }

    bool sendPoll(int count)
    {
        cycle.beginRead();
        return cycle.sendRead(Mode::Poll, [count](modbus::Frame& frame) {
            frame[0] = 1;
            frame[1] = 3;
            frame[5] = static_cast<std::uint8_t>(count);
        });
    }

    // Runs the event loop until the recorder holds `count` events or a second has passed.
    void awaitEvents(int count)
    {
        QDeadlineTimer deadline(1000);
        while (recorder.events.size() < count && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }

    RawLine line;
    port::FormVars vars;
    port::MSComm comm;
    Recorder recorder{line, vars};
    modbus::RequestCycle cycle{vars, comm, recorder};
};

TEST_F(CycleObserverTest, AReadIsOnTheLineBeforeItIsReported)
{
    ASSERT_TRUE(sendPoll(2));
    EXPECT_EQ(recorder.events,
              QStringList{u"sent mode 1 check-first \"01 03 00 00 00 02 C4 0B \", on the line "
                          "01 03 00 00 00 02 C4 0B"_s});
    EXPECT_EQ(vars.RecvMode, 1);
    EXPECT_EQ(vars.ExpectLen, 9);
    EXPECT_EQ(comm.rThreshold(), 9);
}

TEST_F(CycleObserverTest, AnEchoFirstRequestIsOnTheLineBeforeItIsReported)
{
    cycle.sendEchoFirst(Mode::Write, modbus::writeFrame(1, 0, 2, 100));
    EXPECT_EQ(recorder.events,
              QStringList{u"sent mode 4 echo-first \"01 06 00 02 00 64 29 E1 \", on the line "
                          "01 06 00 02 00 64 29 E1"_s});
    EXPECT_EQ(vars.RecvMode, 4);
    EXPECT_EQ(comm.rThreshold(), 6);
}

TEST_F(CycleObserverTest, AClosedPortIsReportedAndNothingIsSent)
{
    comm.setPortOpen(false);
    vars.PortReady = true;
    EXPECT_FALSE(sendPoll(2));
    // A read clears PortReady before it reports, so timed polling is already silenced.
    EXPECT_EQ(recorder.events, QStringList{u"read found port closed, PortReady 0"_s});
    EXPECT_TRUE(vars.CmdHex.isEmpty());

    vars.PortReady = true;
    cycle.sendEchoFirst(Mode::ChangeAddress, modbus::writeFrame(1, 0x0B, 0x00, 5));
    EXPECT_EQ(recorder.events.last(), u"echo-first found port closed, mode 5 \"01 06 0B 00 00 05 4B ED \""_s);
    EXPECT_EQ(vars.CmdHex, u"01 06 0B 00 00 05 4B ED "_s);
    EXPECT_TRUE(vars.PortReady); // an echo-first request leaves it alone

    // Opened again, the line carries the next request alone: nothing was kept back to go out later.
    ASSERT_TRUE(comm.setPortOpen(true));
    ASSERT_TRUE(sendPoll(1));
    EXPECT_EQ(recorder.events.last(),
              u"sent mode 1 check-first \"01 03 00 00 00 01 84 0A \", on the line 01 03 00 00 00 01 84 0A"_s);
}

TEST_F(CycleObserverTest, AnAnswerIsCountedReceivedDecodedAndDispatchedInThatOrder)
{
    ASSERT_TRUE(sendPoll(2));
    recorder.events.clear();
    line.send(QByteArray::fromHex("01030400F1012CAB8D"));
    awaitEvents(4);
    EXPECT_EQ(recorder.events,
              (QStringList{u"counted 1"_s, u"received 01 03 04 00 F1 01 2C AB 8D"_s,
                           u"decoded 01 03 04 00 F1 01 2C AB 8D"_s, u"dispatched mode 1"_s}));
    EXPECT_EQ(vars.RecvCount, 1);
}

TEST_F(CycleObserverTest, ASecondDecoderForAModeIsRefusedAndTheFirstStays)
{
    EXPECT_FALSE(cycle.registerDecoder(
        Mode::Poll, [this](const QByteArray&) { recorder.events << QStringLiteral("second decoder"); }));
    ASSERT_TRUE(sendPoll(2));
    recorder.events.clear();
    line.send(QByteArray::fromHex("01030400F1012CAB8D"));
    awaitEvents(4);
    EXPECT_TRUE(recorder.events.contains(u"decoded 01 03 04 00 F1 01 2C AB 8D"_s))
        << recorder.events.join(u", "_s).toStdString();
    EXPECT_FALSE(recorder.events.contains(u"second decoder"_s))
        << recorder.events.join(u", "_s).toStdString();
}

TEST_F(CycleObserverTest, AWriteAnswerHasNoDecoder)
{
    cycle.sendEchoFirst(Mode::Write, modbus::writeFrame(1, 0, 2, 100));
    recorder.events.clear();
    line.send(QByteArray::fromHex("010600020064"));
    awaitEvents(3);
    EXPECT_EQ(recorder.events,
              (QStringList{u"counted 1"_s, u"received 01 06 00 02 00 64"_s, u"dispatched mode 4"_s}));
}

TEST_F(CycleObserverTest, ALostLineIsOnlyCounted)
{
    ASSERT_TRUE(sendPoll(2));
    recorder.events.clear();
    line.hangUp();
    awaitEvents(1);
    EXPECT_EQ(recorder.events, QStringList{u"counted 1"_s});
    EXPECT_FALSE(comm.portOpen());

    // A report the lost line still had on its way would come before the answer on a new line.
    RawLine next;
    ASSERT_TRUE(next.ok());
    qputenv("TR58H61_COM1", QByteArray::fromStdString(next.devicePath()));
    recorder.watch(next);
    ASSERT_TRUE(comm.setPortOpen(true));
    ASSERT_TRUE(sendPoll(1));
    next.send(QByteArray::fromHex("01030200017984"));
    awaitEvents(6);
    EXPECT_EQ(
        recorder.events,
        (QStringList{
            u"counted 1"_s,
            u"sent mode 1 check-first \"01 03 00 00 00 01 84 0A \", on the line 01 03 00 00 00 01 84 0A"_s,
            u"counted 2"_s, u"received 01 03 02 00 01 79 84"_s, u"decoded 01 03 02 00 01 79 84"_s,
            u"dispatched mode 1"_s}));
}

TEST_F(CycleObserverTest, ACycleRunsWithAnObserverThatShowsNothing)
{
    modbus::CycleObserver nothingShown;
    modbus::RequestCycle quiet{vars, comm, nothingShown};
    QByteArray decoded;
    quiet.registerDecoder(Mode::Poll, [&decoded](const QByteArray& answer) { decoded = answer; });
    QObject::disconnect(&comm, &port::MSComm::OnComm, nullptr, nullptr);
    QObject::connect(&comm, &port::MSComm::OnComm, [&quiet] { quiet.onComm(); });

    quiet.beginRead();
    ASSERT_TRUE(quiet.sendRead(Mode::Poll, [](modbus::Frame& frame) {
        frame[0] = 1;
        frame[1] = 3;
        frame[5] = 1;
    }));
    EXPECT_EQ(line.readFrame(), QByteArray::fromHex("010300000001840A"));
    line.send(QByteArray::fromHex("01030200017984"));
    QDeadlineTimer deadline(1000);
    while (decoded.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    EXPECT_EQ(decoded, QByteArray::fromHex("01030200017984"));
    EXPECT_EQ(vars.RecvCount, 1);
}

// How each request ended, judged as the checked master judges it, though the cycle hands every
// answer to its decoder as it is.
struct OutcomeCase
{
    const char* name;
    bool write;                    // a write of register 2, else a poll of two registers
    std::vector<QByteArray> bytes; // sent in turn, each once the cycle has it
    modbus::Transaction::Status status;
    int crcErrors;
    int foreignAnswers;
};

class CycleOutcomeTest : public CycleObserverTest, public ::testing::WithParamInterface<OutcomeCase>
{
protected:
    void SetUp() override
    {
        CycleObserverTest::SetUp();
        cycle.onFinished([this](const modbus::Transaction& t) { finished.push_back(t); });
    }
    // Runs the event loop until the port holds `count` bytes not yet read, or a notification came.
    void awaitBytes(int count, std::int32_t notifications)
    {
        QDeadlineTimer deadline(1000);
        while (comm.pendingInput().size() < count && vars.RecvCount == notifications &&
               !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }

    std::vector<modbus::Transaction> finished;
};

TEST_P(CycleOutcomeTest, EachRequestEndsAsTheCheckedMasterWouldEndIt)
{
    const OutcomeCase& c = GetParam();
    if (c.write) {
        cycle.sendEchoFirst(Mode::Write, modbus::writeFrame(1, 0, 2, 100));
    } else {
        ASSERT_TRUE(sendPoll(2));
    }
    // The recorder took the request off the line as it was reported.
    for (const QByteArray& bytes : c.bytes) {
        line.send(bytes);
        awaitBytes(static_cast<int>(bytes.size()), vars.RecvCount);
    }
    // The next request ends it at the latest.
    if (finished.empty()) {
        ASSERT_TRUE(sendPoll(1));
    }
    ASSERT_EQ(finished.size(), 1u);
    const modbus::Transaction& t = finished.front();
    EXPECT_EQ(t.status, c.status);
    EXPECT_EQ(t.crcErrors, c.crcErrors);
    EXPECT_EQ(t.foreignAnswers, c.foreignAnswers);
    EXPECT_EQ(t.echoes, 0);
    // A time is known only for an answer the cycle was told of.
    EXPECT_EQ(t.responseUs >= 0, t.status == modbus::Transaction::Status::Answered && !c.write);
}

using Status = modbus::Transaction::Status;
INSTANTIATE_TEST_SUITE_P(
    Answers, CycleOutcomeTest,
    ::testing::Values(
        OutcomeCase{"answer", false, {QByteArray::fromHex("01030400F1012CAB8D")}, Status::Answered, 0, 0},
        OutcomeCase{"silence", false, {}, Status::NoAnswer, 0, 0},
        OutcomeCase{"bad_crc", false, {QByteArray::fromHex("01030400F1012CAB8E")}, Status::BadCrc, 1, 0},
        // Shorter than the threshold: no notification, counted all the same.
        OutcomeCase{"exception", false, {sealed("018302")}, Status::Exception, 0, 0},
        OutcomeCase{"other_station", false, {sealed("02030400F1012C")}, Status::NoAnswer, 0, 1},
        OutcomeCase{"half_an_answer", false, {QByteArray::fromHex("01030400")}, Status::NoAnswer, 0, 0},
        // Six bytes notify a write; the echo's last two come after.
        OutcomeCase{"write_echo_in_two_pieces",
                    true,
                    {QByteArray::fromHex("010600020064"), QByteArray::fromHex("29E1")},
                    Status::Answered,
                    0,
                    0}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

TEST_F(CycleObserverTest, ARequestPastItsTimeOutEndsAsATimeOutAndItsLateAnswerCountsNot)
{
    std::vector<modbus::Transaction> finished;
    cycle.onFinished([&finished](const modbus::Transaction& t) { finished.push_back(t); });
    ASSERT_TRUE(sendPoll(2));
    cycle.settle();
    EXPECT_TRUE(finished.empty()) << "not before its time";
    QDeadlineTimer deadline(3000);
    while (finished.empty() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        cycle.settle();
    }
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished.front().status, modbus::Transaction::Status::NoAnswer);

    line.send(QByteArray::fromHex("01030400F1012CAB8D"));
    awaitEvents(static_cast<int>(recorder.events.size()) + 4);
    EXPECT_EQ(vars.RecvCount, 1) << "the window still takes it";
    cycle.settle();
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(CycleObserverTest, ALostLineEndsTheRequestUnderWay)
{
    std::vector<modbus::Transaction> finished;
    cycle.onFinished([&finished](const modbus::Transaction& t) { finished.push_back(t); });
    ASSERT_TRUE(sendPoll(2));
    line.hangUp();
    QDeadlineTimer deadline(1000);
    while (finished.empty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished.front().status, modbus::Transaction::Status::LineLost);
}

} // namespace

// The port's notification needs an event loop, hence an application object of its own.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
