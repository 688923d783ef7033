// SPDX-License-Identifier: GPL-3.0-or-later
// The one checked engine over a scripted line, through both of its doors (the blocking
// CheckedMaster and the non-blocking AsyncMaster): each request written is met with the bytes the
// script gives for it, now or after a pause, so that every way an answer can go wrong is met once.

#include "core/modbus/async_master.h"
#include "core/modbus/checked_master.h"
#include "qt_printers.h"
#include "scripted_line.h"
#include "sealed.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QIODevice>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

using modbus::CheckedMaster;
using modbus::Transaction;
using Status = Transaction::Status;

namespace {

QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "checked_master_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

const modbus::Frame kPoll = frameOf("010300000002");
const QByteArray kPollAnswer = sealed("0103040190 00F8");
constexpr int kTimeoutMs = 60;

// The fixture of every table: the door comes from the test's parameter.
class Doors
{
protected:
    virtual Door door() const = 0;

    void make(std::deque<Reply> script, modbus::MasterSettings settings, QByteArray held = QByteArray())
    {
        application();
        m_master.reset();
        m_line = std::make_unique<ScriptedLine>(std::move(script), std::move(held));
        m_master = std::make_unique<Requester>(door(), *m_line, settings);
    }

    Transaction run(std::deque<Reply> script, int retries = 2, const modbus::Frame& request = kPoll)
    {
        make(std::move(script), modbus::MasterSettings{9600, kTimeoutMs, retries});
        return m_master->transact(modbus::expectRegisters(request));
    }

    std::unique_ptr<ScriptedLine> m_line;
    std::unique_ptr<Requester> m_master;
};

class Master : public Doors, public ::testing::TestWithParam<Door>
{
protected:
    Door door() const override { return GetParam(); }
};

std::string doorParamName(const ::testing::TestParamInfo<Door>& info)
{
    return doorName(info.param);
}

TEST_P(Master, TakesAWholeAnswerAndAnAnswerInPieces)
{
    Transaction t = run({at(5, kPollAnswer)});
    EXPECT_EQ(t.status, Status::Answered);
    EXPECT_EQ(t.answer, kPollAnswer);
    EXPECT_EQ(t.attempts, 1);
    EXPECT_EQ(m_line->written().size(), 1u);

    t = run({Reply{{{2, kPollAnswer.left(3)}, {10, kPollAnswer.mid(3, 4)}, {20, kPollAnswer.mid(7)}}}});
    EXPECT_EQ(t.status, Status::Answered);
    EXPECT_EQ(t.answer, kPollAnswer);
}

TEST_P(Master, TriesAgainAfterATimeOutOrABadCrcThenGivesUp)
{
    QByteArray corrupted = kPollAnswer;
    corrupted[4] = static_cast<char>(corrupted[4] ^ 1);

    Transaction t = run({silent(), at(2, corrupted), at(2, kPollAnswer)});
    EXPECT_EQ(t.status, Status::Answered);
    EXPECT_EQ(t.attempts, 3);
    EXPECT_EQ(m_line->written().size(), 3u);

    t = run({silent(), silent(), silent(), at(1, kPollAnswer)});
    EXPECT_EQ(t.status, Status::NoAnswer);
    EXPECT_EQ(t.attempts, 3);
    EXPECT_EQ(t.timeoutMs, kTimeoutMs);
    EXPECT_EQ(m_line->written().size(), 3u) << "retries 2: three attempts, no fourth";

    t = run({at(1, corrupted), at(1, corrupted)}, 1);
    EXPECT_EQ(t.status, Status::BadCrc);
    EXPECT_EQ(t.attempts, 2);
}

TEST_P(Master, PassesOverOtherStationsAndNoiseUntilTheTimeOut)
{
    const QByteArray otherStation = sealed("0203040190 00F8");
    Transaction t = run({at(2, otherStation)}, 0);
    EXPECT_EQ(t.status, Status::NoAnswer);
    EXPECT_EQ(t.strayBytes, otherStation.size());

    t = run({Reply{{{2, QByteArray::fromHex("00FF17")}, {4, otherStation}, {8, kPollAnswer}}}}, 0);
    EXPECT_EQ(t.status, Status::Answered);
    EXPECT_EQ(t.answer, kPollAnswer);

    // An answer that stops short is waited on to the time-out, and told apart from noise.
    t = run({at(2, kPollAnswer.left(4))}, 0);
    EXPECT_EQ(t.status, Status::NoAnswer);
    EXPECT_EQ(t.strayBytes, 0);
    EXPECT_EQ(t.partialBytes, 4);

    // A flood is counted whole, not as the part of it kept to look for the answer in.
    QByteArray flood;
    for (int k = 0; k < 100; ++k)
        flood += QByteArray(100, static_cast<char>(0xAA));
    t = run({Reply{{{2, flood.left(5000)}, {4, flood.mid(5000)}}}}, 0);
    EXPECT_EQ(t.status, Status::NoAnswer);
    EXPECT_EQ(t.strayBytes + t.partialBytes, 10000);
}

TEST_P(Master, ReportsARefusalAndAWrongByteCountWithoutRetrying)
{
    Transaction t = run({at(2, sealed("018302"))});
    EXPECT_EQ(t.status, Status::Exception);
    EXPECT_EQ(t.exceptionCode, 2);
    EXPECT_EQ(t.attempts, 1);

    t = run({at(2, sealed("0103080190 00F8"))});
    EXPECT_EQ(t.status, Status::Malformed);
    EXPECT_EQ(m_line->written().size(), 1u);
}

TEST(MasterSettings, DefaultTimeOutCoversTheWireTimeAtTheRate)
{
    application();
    ScriptedLine line({});
    // 8 + 45 bytes at 4800 Bd take 110.4 ms; at 19200 Bd 27.6 ms.
    CheckedMaster slow(line, modbus::MasterSettings{4800, 0, 2});
    EXPECT_EQ(slow.timeoutFor(modbus::expectRegisters(frameOf("010300020014"))), 200 + 111);
    CheckedMaster fast(line, modbus::MasterSettings{19200, 0, 2});
    EXPECT_EQ(fast.timeoutFor(modbus::expectRegisters(frameOf("010300020014"))), 200 + 28);
    CheckedMaster chosen(line, modbus::MasterSettings{19200, 750, 2});
    EXPECT_EQ(chosen.timeoutFor(modbus::expectRegisters(kPoll)), 750);
}

TEST_P(Master, KeepsTheFrameSilenceBeforeTheNextRequest)
{
    make({at(0, kPollAnswer), at(0, kPollAnswer)}, modbus::MasterSettings{4800, kTimeoutMs, 0});
    ASSERT_EQ(m_master->transact(modbus::expectRegisters(kPoll)).status, Status::Answered);
    ASSERT_EQ(m_master->transact(modbus::expectRegisters(kPoll)).status, Status::Answered);
    // 3.5 characters of ten bits at 4800 Bd: 7.29 ms from the last byte of the answer.
    ASSERT_EQ(m_line->writtenAt().size(), 2u);
    EXPECT_GE(m_line->writtenAt()[1] - m_line->deliveredAt()[0], 7291000);
}

TEST_P(Master, ALateAnswerIsNotTakenForTheNextRequestsOwn)
{
    // The read of register 2 goes unanswered within the time-out; its answer comes later, while
    // a read of register 3 would be waiting for its own.
    const modbus::Frame readRegister2 = frameOf("010300020001");
    const modbus::Frame readRegister3 = frameOf("010300030001");
    const QByteArray lateAnswerFor2 = sealed("01030203E8");
    const QByteArray answerFor3 = sealed("0103020007");
    make({at(kTimeoutMs + 20, lateAnswerFor2), at(40, answerFor3)},
         modbus::MasterSettings{9600, kTimeoutMs, 0});
    EXPECT_EQ(m_master->transact(modbus::expectRegisters(readRegister2)).status, Status::NoAnswer);
    const Transaction t = m_master->transact(modbus::expectRegisters(readRegister3));
    EXPECT_EQ(t.status, Status::Answered);
    EXPECT_EQ(t.answer, answerFor3);
}

// A slave that answers the first attempt late, inside the retry's wait, and then answers the
// retry as well, `gapMs` later: a single register's answer does not say which register it is, so
// the next request waits until the second answer came and was dropped, or one time-out passed.
struct LateTwice
{
    const char* name;
    int lateMs;       // after the time-out, the first attempt's answer
    int gapMs;        // then the retry's; below 0: never
    bool sameRequest; // the next request is the same (a timed poll) or the next register's
};

class LateDuplicate : public Doors, public ::testing::TestWithParam<std::tuple<Door, LateTwice>>
{
protected:
    Door door() const override { return std::get<0>(GetParam()); }
};

TEST_P(LateDuplicate, NextRequestTakesOnlyItsOwnAnswer)
{
    const LateTwice& c = std::get<1>(GetParam());
    const modbus::Frame readRegister2 = frameOf("010300020001");
    const modbus::Frame readRegister3 = frameOf("010300030001");
    const QByteArray answerFor2 = sealed("01030203E8");
    const QByteArray laterAnswerFor2 = sealed("01030203E9");
    const QByteArray answerFor3 = sealed("0103020007");
    Reply late = at(c.lateMs, answerFor2);
    late.untilNextRequest = true;
    Reply retry = c.gapMs < 0 ? silent() : at(c.lateMs + c.gapMs, answerFor2);
    // A time-out well beyond the gaps, so that a loaded machine's late timers do not decide.
    constexpr int kLongTimeoutMs = 250;
    make({late, retry, at(5, c.sameRequest ? laterAnswerFor2 : answerFor3)},
         modbus::MasterSettings{9600, kLongTimeoutMs, 2});
    const Transaction first = m_master->transact(modbus::expectRegisters(readRegister2));
    EXPECT_EQ(first.status, Status::Answered);
    EXPECT_EQ(first.answer, answerFor2);
    EXPECT_EQ(first.attempts, 2);

    const Transaction next =
        m_master->transact(modbus::expectRegisters(c.sameRequest ? readRegister2 : readRegister3));
    EXPECT_EQ(next.status, Status::Answered);
    EXPECT_EQ(next.answer, c.sameRequest ? laterAnswerFor2 : answerFor3) << "the late duplicate was taken";
    ASSERT_EQ(m_line->written().size(), 3u);
    if (c.gapMs >= 0) {
        // Not a whole time-out more than needed: the wait ends with the duplicate.
        ASSERT_GE(m_line->deliveredAt().size(), 2u);
        EXPECT_GE(m_line->writtenAt()[2], m_line->deliveredAt()[1]);
    } else {
        // Nothing more came: the line stayed quiet for one time-out after the answer.
        EXPECT_GE(m_line->writtenAt()[2] - m_line->deliveredAt()[0], qint64(kLongTimeoutMs) * 1000000);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Master, LateDuplicate,
    ::testing::Combine(::testing::Values(Door::Blocking, Door::NonBlocking),
                       ::testing::Values(LateTwice{"NextRegister5MsApart", 10, 5, false},
                                         LateTwice{"NextRegister40MsApart", 10, 40, false},
                                         LateTwice{"SamePoll5MsApart", 10, 5, true},
                                         LateTwice{"SamePoll50MsApart", 5, 50, true},
                                         LateTwice{"RetryNeverAnswered", 10, -1, false})),
    [](const ::testing::TestParamInfo<std::tuple<Door, LateTwice>>& info) {
        return std::string(doorName(std::get<0>(info.param))) + std::get<1>(info.param).name;
    });

// Before the line is given up, the late answers of a retried request are waited for as well:
// another program opening the line next must not get them.
TEST_P(Master, SettleWaitsForTheLateAnswerBeforeTheLineIsGivenUp)
{
    const modbus::Frame readRegister2 = frameOf("010300020001");
    const QByteArray answerFor2 = sealed("01030203E8");
    Reply late = at(10, answerFor2);
    late.untilNextRequest = true;
    make({late, at(10 + 30, answerFor2)}, modbus::MasterSettings{9600, kTimeoutMs, 2});
    ASSERT_EQ(m_master->transact(modbus::expectRegisters(readRegister2)).status, Status::Answered);
    m_master->settle();
    EXPECT_EQ(m_line->deliveredAt().size(), 2u) << "settle() returned before the duplicate came";
    EXPECT_EQ(m_line->bytesAvailable(), 0) << "the duplicate was left for the next reader";
}

// A run that ends after an unanswered request waits out the answer it may still get, so that the
// program that opens the line next does not take it.
TEST_P(Master, SettleWaitsForTheAnswerOfAnUnansweredRequest)
{
    const QByteArray lateAnswer = sealed("01030203E8");
    make({at(kTimeoutMs + 15, lateAnswer)}, modbus::MasterSettings{9600, kTimeoutMs, 0});
    ASSERT_EQ(m_master->transact(modbus::expectRegisters(frameOf("010300020001"))).status, Status::NoAnswer);
    m_master->settle();
    EXPECT_EQ(m_line->deliveredAt().size(), 1u) << "settle() returned before the late answer came";
    EXPECT_EQ(m_line->bytesAvailable(), 0) << "the late answer was left for the next reader";
}

TEST_P(Master, DropsTheCopyOfTheRequestAnEchoingAdapterSends)
{
    const QByteArray pollCopy = modbus::frameBytes(kPoll);
    const modbus::Frame write = frameOf("010600040064");
    const QByteArray writeCopy = modbus::frameBytes(write);
    // A read learns that the line echoes; a write's answer is then the second copy, and the only
    // copy when the adapter stops echoing; a line that never echoed takes the first copy at once.
    make(
        {Reply{{{1, pollCopy}, {5, kPollAnswer}}}, Reply{{{1, writeCopy}, {5, writeCopy}}}, at(1, writeCopy)},
        modbus::MasterSettings{9600, kTimeoutMs, 0});
    Transaction t = m_master->transact(modbus::expectRegisters(kPoll));
    EXPECT_EQ(t.status, Status::Answered);
    EXPECT_EQ(t.answer, kPollAnswer);
    EXPECT_EQ(t.echoes, 1);
    EXPECT_EQ(t.strayBytes, 0);
    t = m_master->transact(modbus::expectEcho(write));
    EXPECT_EQ(t.status, Status::Answered);
    EXPECT_EQ(t.echoes, 1);
    t = m_master->transact(modbus::expectEcho(write));
    EXPECT_EQ(t.status, Status::Answered);
    EXPECT_EQ(t.answer, writeCopy);
    EXPECT_EQ(t.echoes, 0);
    EXPECT_EQ(m_line->written().size(), 3u);

    make({at(1, writeCopy)}, modbus::MasterSettings{9600, 5000, 0});
    t = m_master->transact(modbus::expectEcho(write));
    EXPECT_EQ(t.status, Status::Answered) << "a line not known to echo waits for no second copy";
    EXPECT_EQ(t.echoes, 0);
}

TEST_P(Master, CountsWhatTheLinesStatisticsShow)
{
    QByteArray corrupted = kPollAnswer;
    corrupted[4] = static_cast<char>(corrupted[4] ^ 1);
    const QByteArray otherStation = sealed("0203040190 00F8");
    Transaction t = run({at(2, corrupted), Reply{{{2, otherStation}, {4, kPollAnswer}}}});
    EXPECT_EQ(t.status, Status::Answered);
    EXPECT_EQ(t.crcErrors, 1);
    EXPECT_EQ(t.foreignAnswers, 1);
    EXPECT_EQ(t.echoes, 0);
    EXPECT_GE(t.responseUs, 0);

    t = run({at(2, otherStation)}, 0);
    EXPECT_EQ(t.status, Status::NoAnswer);
    EXPECT_EQ(t.foreignAnswers, 1);
    EXPECT_EQ(t.responseUs, -1);
}

TEST_P(Master, WhatTheLineHeldBeforeTheFirstRequestIsNoAnswer)
{
    // Another program's request was answered after it let the line go.
    const QByteArray leftover = sealed("01030203E8");
    const QByteArray answerFor3 = sealed("0103020007");
    make({at(5, answerFor3)}, modbus::MasterSettings{9600, kTimeoutMs, 0}, leftover);
    const Transaction t = m_master->transact(modbus::expectRegisters(frameOf("010300030001")));
    EXPECT_EQ(t.status, Status::Answered);
    EXPECT_EQ(t.answer, answerFor3);
}

TEST_P(Master, TwoAnswersThatCannotBeToldApartFailTheRequest)
{
    // The read of register 2 is never answered in time; its answer comes after every wait for it,
    // while register 3's request waits for its own: two answers fit, and nothing tells which.
    const QByteArray lateAnswerFor2 = sealed("01030203E8");
    const QByteArray answerFor3 = sealed("0103020007");
    Reply late = at(5, lateAnswerFor2);
    late.untilNextRequest = true;
    make({late, at(20, answerFor3)}, modbus::MasterSettings{9600, kTimeoutMs, 0});
    EXPECT_EQ(m_master->transact(modbus::expectRegisters(frameOf("010300020001"))).status, Status::NoAnswer);
    const Transaction t = m_master->transact(modbus::expectRegisters(frameOf("010300030001")));
    EXPECT_EQ(t.status, Status::Malformed);
    EXPECT_TRUE(t.ambiguous);
}

// A sensor whose every answer comes late by a share of the time-out: a read of one register after
// another either gets that register's value or fails, whatever overtakes what.
class LateAnswers : public Doors, public ::testing::TestWithParam<std::tuple<Door, int>>
{
protected:
    Door door() const override { return std::get<0>(GetParam()); }
};

TEST_P(LateAnswers, NoRegisterIsGivenAnothersValue)
{
    constexpr int kShortTimeoutMs = 40;
    const int lateMs = kShortTimeoutMs * std::get<1>(GetParam()) / 10;
    application();
    LateSensorLine line(lateMs);
    Requester master(door(), line, modbus::MasterSettings{9600, kShortTimeoutMs, 2});
    int answered = 0;
    for (const int reg : {22, 7, 8, 22, 9}) {
        const QByteArray hex =
            QByteArray("0103") + QByteArray::number(reg, 16).rightJustified(4, '0') + "0001";
        const Transaction t = master.transact(modbus::expectRegisters(frameOf(hex.constData())));
        if (t.status != Status::Answered)
            continue;
        ++answered;
        ASSERT_EQ(t.answer.size(), 7);
        EXPECT_EQ(*modbus::registerAt(t.answer, 3), LateSensorLine::valueOf(reg))
            << "register " << reg << " was given another register's value";
    }
    if (lateMs < kShortTimeoutMs) {
        EXPECT_EQ(answered, 5);
    }
    master.settle();
}

INSTANTIATE_TEST_SUITE_P(Engine, LateAnswers,
                         ::testing::Combine(::testing::Values(Door::Blocking, Door::NonBlocking),
                                            ::testing::Values(5, 12, 15, 20, 25, 30)),
                         [](const ::testing::TestParamInfo<std::tuple<Door, int>>& info) {
                             return std::string(doorName(std::get<0>(info.param))) + "Late" +
                                    std::to_string(std::get<1>(info.param)) + "Tenths";
                         });

INSTANTIATE_TEST_SUITE_P(Engine, Master, ::testing::Values(Door::Blocking, Door::NonBlocking), doorParamName);

// The blocking door's own: an interrupt and a lost line stay until the line is back.
class Blocking : public ::testing::Test
{
protected:
    void SetUp() override { application(); }

    std::unique_ptr<ScriptedLine> m_line;
    std::unique_ptr<CheckedMaster> m_master;
};

TEST_F(Blocking, InterruptAndALostLineEndTheWaitAndEveryLaterRequest)
{
    m_line = std::make_unique<ScriptedLine>(std::deque<Reply>{silent()});
    m_master = std::make_unique<CheckedMaster>(*m_line, modbus::MasterSettings{9600, 5000, 2});
    QTimer::singleShot(20, m_master.get(), [this] { m_master->interrupt(); });
    EXPECT_EQ(m_master->transact(modbus::expectRegisters(kPoll)).status, Status::Interrupted);
    EXPECT_EQ(m_line->written().size(), 1u);
    EXPECT_EQ(m_master->transact(modbus::expectRegisters(kPoll)).status, Status::Interrupted);
    EXPECT_EQ(m_line->written().size(), 1u) << "nothing more is sent";

    m_line = std::make_unique<ScriptedLine>(std::deque<Reply>{silent()});
    m_master = std::make_unique<CheckedMaster>(*m_line, modbus::MasterSettings{9600, 5000, 2});
    QTimer::singleShot(20, m_master.get(),
                       [this] { m_master->lineLost(QStringLiteral("the port was lost: gone")); });
    const Transaction t = m_master->transact(modbus::expectRegisters(kPoll));
    EXPECT_EQ(t.status, Status::LineLost);
    EXPECT_EQ(t.lineError, QStringLiteral("the port was lost: gone"));
}

// The master that never blocks, on the same scripted line: each request ends in its callback, the
// queue goes out one request at a time, and it checks, retries and keeps late answers apart as the
// checked master does.
class Async : public ::testing::Test
{
protected:
    void SetUp() override { application(); }

    void make(std::deque<Reply> script, int retries)
    {
        m_line = std::make_unique<ScriptedLine>(std::move(script));
        m_master =
            std::make_unique<modbus::AsyncMaster>(*m_line, modbus::MasterSettings{9600, kTimeoutMs, retries});
    }
    // Queues every request at once and runs the event loop until each has ended.
    std::vector<Transaction> run(const std::vector<modbus::Frame>& requests)
    {
        std::vector<Transaction> ended;
        for (const modbus::Frame& request : requests)
            m_master->send(modbus::expectRegisters(request),
                           [&ended](const Transaction& t) { ended.push_back(t); });
        EXPECT_TRUE(ended.empty()) << "a callback ran inside send()";
        QElapsedTimer clock;
        clock.start();
        while (ended.size() < requests.size() && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        return ended;
    }

    std::unique_ptr<ScriptedLine> m_line;
    std::unique_ptr<modbus::AsyncMaster> m_master;
};

TEST_F(Async, AnswersRetriesAndGivesUpAsTheCheckedMasterDoes)
{
    QByteArray corrupted = kPollAnswer;
    corrupted[4] = static_cast<char>(corrupted[4] ^ 1);
    make({at(5, kPollAnswer), silent(), at(2, corrupted), at(2, kPollAnswer), silent(), silent(), silent()},
         2);
    const std::vector<Transaction> ended = run({kPoll, kPoll, kPoll});
    ASSERT_EQ(ended.size(), 3u);
    EXPECT_EQ(ended[0].status, Status::Answered);
    EXPECT_EQ(ended[0].answer, kPollAnswer);
    EXPECT_EQ(ended[1].status, Status::Answered);
    EXPECT_EQ(ended[1].attempts, 3);
    EXPECT_EQ(ended[2].status, Status::NoAnswer);
    EXPECT_EQ(ended[2].attempts, 3);
    EXPECT_EQ(m_line->written().size(), 7u) << "one request on the line at a time, each attempt once";
    EXPECT_TRUE(m_master->idle());
}

TEST_F(Async, ALateAnswerIsNotTakenForTheNextRequestsOwn)
{
    const modbus::Frame readRegister2 = frameOf("010300020001");
    const modbus::Frame readRegister3 = frameOf("010300030001");
    const QByteArray lateAnswerFor2 = sealed("01030203E8");
    const QByteArray answerFor3 = sealed("0103020007");
    make({at(kTimeoutMs + 20, lateAnswerFor2), at(40, answerFor3)}, 0);
    const std::vector<Transaction> ended = run({readRegister2, readRegister3});
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[0].status, Status::NoAnswer);
    EXPECT_EQ(ended[1].status, Status::Answered);
    EXPECT_EQ(ended[1].answer, answerFor3) << "the late answer to register 2 was taken for register 3's";
}

TEST_F(Async, CancellingEndsEveryRequestWithItsCallback)
{
    make({silent(), at(1, kPollAnswer)}, 2);
    std::vector<Transaction> ended;
    for (int i = 0; i < 2; ++i)
        m_master->send(modbus::expectRegisters(kPoll),
                       [&ended](const Transaction& t) { ended.push_back(t); });
    QElapsedTimer clock;
    clock.start();
    while (m_line->written().empty() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    m_master->cancelAll();
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[0].status, Status::Interrupted);
    EXPECT_EQ(ended[1].status, Status::Interrupted);
    EXPECT_EQ(m_line->written().size(), 1u) << "nothing more goes out after the cancel";
}

} // namespace
