// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/modbus/async_master.h"

#include "core/modbus/attempt_end.h"

#include <QIODevice>

#include <algorithm>
#include <thread>

namespace modbus {

namespace {

// After a bad CRC the attempt ends once the line has been quiet this long (or the silence of a
// frame, if longer): an adapter may deliver a frame in pieces a few milliseconds apart.
constexpr int kQuietAfterBadCrcMs = 50;
// Bytes kept while looking for an answer in a flood of noise; an answer is at most 255 + 5.
constexpr int kMaxReceived = 1024;
constexpr int kKeptOnOverflow = 300;
constexpr int kRequestLength = 8;
constexpr qint64 kNsPerMs = 1000000;

// A read's answer never is a copy of its request; a write's is.
bool isRead(const Expectation& expectation)
{
    return expectation.layout == AnswerLayout::Registers;
}

// Whether a late answer to `earlier` would fit a request to `later`: the same station (or any) and
// function, the same request as well (a timed poll would show an old reading with a new time).
bool couldBeTakenFor(const Expectation& earlier, const Expectation& later)
{
    const bool station = earlier.request[0] == later.request[0] || earlier.anyStation || later.anyStation;
    return station && earlier.request[1] == later.request[1];
}

void cutFlood(QByteArray& bytes, int* dropped)
{
    if (bytes.size() <= kMaxReceived)
        return;
    const int cut = static_cast<int>(bytes.size()) - kKeptOnOverflow;
    bytes.remove(0, cut);
    if (dropped)
        *dropped += cut;
}

} // namespace

int AsyncMaster::timeoutFor(const Expectation& expectation) const
{
    return m_settings.timeoutMs > 0 ? m_settings.timeoutMs : defaultTimeoutMs(expectation, m_settings.baud);
}

AsyncMaster::AsyncMaster(QIODevice& line, MasterSettings settings, QObject* parent)
    : QObject(parent), m_line(&line), m_settings(settings)
{
    m_clock.start();
    for (QTimer* timer : {&m_deadline, &m_quiet, &m_gap}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&m_deadline, &QTimer::timeout, this, &AsyncMaster::onDeadline);
    connect(&m_quiet, &QTimer::timeout, this, &AsyncMaster::onDeadline);
    connect(&m_gap, &QTimer::timeout, this, &AsyncMaster::pump);
    connect(&line, &QIODevice::readyRead, this, &AsyncMaster::onReadyRead);
    // Whoever closed the line may say why at once (endAll): only then is it just "closed".
    connect(&line, &QIODevice::aboutToClose, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (m_current && (!m_line || !m_line->isOpen()))
                endAll(Transaction::Status::LineLost, QStringLiteral("the line was closed"));
        });
    });
    // Another program's answers, or those to a request of an earlier run, are no one's here.
    if (line.isOpen())
        line.readAll();
}

AsyncMaster::~AsyncMaster() = default;

void AsyncMaster::send(const Expectation& expectation, Done done)
{
    send(expectation, m_settings.retries, std::move(done));
}

void AsyncMaster::send(const Expectation& expectation, int retries, Done done)
{
    m_queue.push_back({expectation, retries, std::move(done)});
    schedule(0);
}

void AsyncMaster::cancelAll()
{
    endAll(Transaction::Status::Interrupted);
}

void AsyncMaster::endAll(Transaction::Status status, const QString& reason)
{
    std::deque<Job> queued;
    queued.swap(m_queue);
    if (m_current) {
        // The attempts that went out may still be answered.
        if (!m_sentNs.empty())
            expectLate(m_sentNs, m_observedDelayNs);
        Transaction t = m_transaction;
        t.status = status;
        t.lineError = reason;
        finish(t);
    }
    for (Job& job : queued) {
        Transaction t;
        t.status = status;
        t.lineError = reason;
        if (job.done)
            job.done(t);
    }
}

void AsyncMaster::settle(std::function<void()> then)
{
    m_settleWaiters.push_back(std::move(then));
    schedule(0);
}

bool AsyncMaster::unsettled() const
{
    return m_late && m_clock.nsecsElapsed() < m_late->untilNs;
}

void AsyncMaster::schedule(qint64 atNs)
{
    const qint64 waitNs = atNs - m_clock.nsecsElapsed();
    if (waitNs > kNsPerMs) {
        // A timer to the whole milliseconds, the rest slept in pump(): never late by a tick.
        m_gap.start(static_cast<int>(waitNs / kNsPerMs));
        return;
    }
    if (!m_pumpQueued) {
        m_pumpQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_pumpQueued = false;
            pump();
        });
    }
}

void AsyncMaster::pump()
{
    if (m_listening)
        return;
    if (!m_current) {
        if (!m_queue.empty()) {
            m_current = std::make_unique<Job>(std::move(m_queue.front()));
            m_queue.pop_front();
            m_transaction = Transaction{};
            m_transaction.timeoutMs = timeoutFor(m_current->expectation);
            m_sentNs.clear();
        } else {
            runSettled();
            return;
        }
    }
    if (!m_line || !m_line->isOpen()) {
        Transaction t = m_transaction;
        t.status = Transaction::Status::LineLost;
        t.lineError = QStringLiteral("the line is not open");
        finish(t);
        return;
    }
    if (waitBeforeSending())
        return;
    sendAttempt();
}

bool AsyncMaster::waitBeforeSending()
{
    const Expectation& expectation = m_current->expectation;
    const qint64 now = m_clock.nsecsElapsed();
    if (m_late && now >= m_late->untilNs) {
        // Overdue: should it come now, it comes in this request's time, and fits it or not.
        if (couldBeTakenFor(m_late->expectation, expectation))
            m_doubtful = true;
        m_late.reset();
        m_lateBytes.clear();
    }
    if (m_late && couldBeTakenFor(m_late->expectation, expectation)) {
        schedule(m_late->untilNs);
        return true;
    }
    // RTU frames are told apart by silence, from the last byte on the wire either way.
    if (m_lastByteNs >= 0) {
        const qint64 quietUntil = m_lastByteNs + frameSilence(m_settings.baud).count() * 1000;
        const qint64 waitNs = quietUntil - now;
        if (waitNs > kNsPerMs) {
            schedule(quietUntil);
            return true;
        }
        if (waitNs > 0)
            std::this_thread::sleep_for(std::chrono::nanoseconds(waitNs));
    }
    return false;
}

void AsyncMaster::sendAttempt()
{
    // Whatever came before this request belongs to none of its answers.
    m_line->readAll();
    m_received.clear();
    m_droppedBytes = 0;
    m_heldCopy = false;
    m_doubted.reset();
    ++m_transaction.attempts;
    m_listening = true;
    const int attemptNo = m_transaction.attempts;
    const Job* job = m_current.get();
    const QByteArray request = frameBytes(job->expectation.request);
    if (m_line->write(request) != request.size()) {
        Transaction t = m_transaction;
        t.status = Transaction::Status::LineLost;
        t.lineError = m_line->errorString();
        finish(t);
        return;
    }
    // Out now, not at the next turn of the event loop; the time-out runs from here.
    m_line->waitForBytesWritten(m_transaction.timeoutMs);
    if (m_current.get() != job || !m_listening || m_transaction.attempts != attemptNo)
        return; // decided or ended while writing
    const qint64 now = m_clock.nsecsElapsed();
    m_sentNs.push_back(now);
    m_requestEndNs = now + wireTime(kRequestLength, m_settings.baud).count() * 1000;
    m_lastByteNs = std::max(m_lastByteNs, m_requestEndNs);
    emit requestSent(job->expectation.request);
    if (m_current.get() != job || !m_listening)
        return;
    m_deadline.start(m_transaction.timeoutMs);
    // Writing may already have read the answer into the device's buffer.
    if (m_line->bytesAvailable() > 0)
        onReadyRead();
}

void AsyncMaster::onReadyRead()
{
    if (!m_line)
        return;
    const QByteArray chunk = m_line->readAll();
    if (chunk.isEmpty())
        return;
    m_lastByteNs = m_clock.nsecsElapsed();
    emit bytesReceived(chunk);
    if (m_listening && m_deadline.isActive()) {
        m_received += chunk;
        cutFlood(m_received, &m_droppedBytes);
        listen();
        return;
    }
    if (m_late) {
        m_lateBytes += chunk;
        cutFlood(m_lateBytes, nullptr);
        dropLateAnswers();
    }
    // Otherwise stray bytes between requests: dropped.
}

void AsyncMaster::dropLateAnswers()
{
    while (m_late) {
        const AnswerScan scan = scanAnswer(m_lateBytes, m_late->expectation);
        if (scan.kind == AnswerScan::Kind::NeedMore)
            return;
        m_lateBytes.remove(0, scan.skipped + static_cast<int>(scan.frame.size()));
        // Taken for the oldest attempt still unanswered: the longest delay, the longest wait.
        const qint64 delayNs = m_clock.nsecsElapsed() - m_late->sentNs.front();
        m_observedDelayNs = delayNs;
        m_late->sentNs.erase(m_late->sentNs.begin());
        if (m_late->sentNs.empty()) {
            m_late.reset();
            m_lateBytes.clear();
            schedule(0);
            return;
        }
        m_late->untilNs = std::max(m_late->untilNs, m_late->sentNs.back() + delayNs + lateMarginNs(delayNs));
    }
}

void AsyncMaster::listen()
{
    const Expectation& expectation = m_current->expectation;
    const QByteArray copy = frameBytes(expectation.request);
    // A copy of the request itself comes from an echoing adapter before the answer. A write's
    // answer is such a copy too: on a line known to echo, the second copy is the answer.
    while (m_received.startsWith(copy)) {
        if (isRead(expectation))
            m_echo = Echo::Found;
        else if (m_echo != Echo::Found || m_heldCopy)
            break;
        else
            m_heldCopy = true;
        m_received.remove(0, static_cast<int>(copy.size()));
        ++m_transaction.echoes;
    }
    const bool copyAwaited = isRead(expectation) || (m_echo == Echo::Found && !m_heldCopy);
    if (copyAwaited && !m_received.isEmpty() && copy.startsWith(m_received))
        return; // the start of a copy so far
    const AnswerScan scan = scanAnswer(m_received, expectation);
    if (scan.kind == AnswerScan::Kind::NeedMore) {
        if (scan.firstHadBadCrc) {
            const auto silenceMs = (frameSilence(m_settings.baud).count() + 999) / 1000;
            m_quiet.start(std::max<int>(kQuietAfterBadCrcMs, static_cast<int>(silenceMs) + 1));
        }
        return;
    }
    if (isRead(expectation) && scan.skipped == 0 && m_echo == Echo::Undecided)
        m_echo = Echo::Absent; // an answer at once: this line does not echo
    if (m_doubtful) {
        if (!m_doubted) {
            // The late answer of an earlier request may be this one: a second would tell.
            m_doubted = scan;
            m_doubted->skipped += m_droppedBytes;
            m_doubtedResponseUs = (m_clock.nsecsElapsed() - m_requestEndNs) / 1000;
            m_received.remove(0, scan.skipped + static_cast<int>(scan.frame.size()));
            if (!m_received.isEmpty())
                listen();
            return;
        }
        Transaction t = m_transaction;
        t.status = Transaction::Status::Malformed;
        t.ambiguous = true;
        t.answer = m_doubted->frame;
        t.strayBytes = m_doubted->skipped;
        t.foreignAnswers += m_doubted->foreignFrames + scan.foreignFrames;
        finish(t);
        return;
    }
    AnswerScan taken = scan;
    taken.skipped += m_droppedBytes;
    answered(taken, (m_clock.nsecsElapsed() - m_requestEndNs) / 1000);
}

void AsyncMaster::answered(const AnswerScan& scan, qint64 responseUs)
{
    Transaction t = m_transaction;
    takeAnswer(t, scan, std::max<qint64>(0, responseUs));
    if (m_sentNs.size() > 1) {
        // Each attempt before may still be answered, as late as this answer came if it was the
        // first attempt's (nothing tells which attempt an answer is to).
        const qint64 delayNs = m_clock.nsecsElapsed() - m_sentNs.front();
        m_observedDelayNs = delayNs;
        expectLate(std::vector<qint64>(m_sentNs.begin() + 1, m_sentNs.end()), delayNs);
    }
    finish(t);
}

void AsyncMaster::onDeadline()
{
    if (!m_listening)
        return;
    m_deadline.stop();
    m_quiet.stop();
    if (m_doubted) {
        // No second answer came: the one that did is taken as this request's.
        const AnswerScan scan = *m_doubted;
        m_doubted.reset();
        answered(scan, m_doubtedResponseUs);
        return;
    }
    const Expectation& expectation = m_current->expectation;
    if (m_heldCopy) {
        // A line that echoed before but not this time: the one copy was the sensor's answer.
        --m_transaction.echoes;
        AnswerScan scan;
        scan.kind = AnswerScan::Kind::Answer;
        scan.frame = frameBytes(expectation.request);
        answered(scan, -1);
        return;
    }
    const AnswerScan scan = scanAnswer(m_received, expectation);
    endBySilence(m_transaction, scan, static_cast<int>(m_received.size()), m_droppedBytes);
    m_listening = false;
    if (m_transaction.attempts <= m_current->retries) {
        pump();
        return;
    }
    // Its answers may still be on the way.
    expectLate(m_sentNs, m_observedDelayNs);
    finish(m_transaction);
}

qint64 AsyncMaster::lateMarginNs(qint64 delayNs) const
{
    // An answer's delay varies a little from one to the next (a device server far away more).
    return delayNs / 2;
}

void AsyncMaster::expectLate(std::vector<qint64> sentNs, qint64 delayNs)
{
    if (sentNs.empty() || !m_current)
        return;
    const qint64 baseNs = std::max(delayNs, static_cast<qint64>(m_transaction.timeoutMs) * kNsPerMs);
    Late late;
    late.expectation = m_current->expectation;
    late.untilNs = sentNs.back() + baseNs + lateMarginNs(baseNs);
    late.sentNs = std::move(sentNs);
    m_late = std::move(late);
    m_lateBytes.clear();
}

void AsyncMaster::runSettled()
{
    if (m_settleWaiters.empty())
        return;
    if (m_late && m_clock.nsecsElapsed() < m_late->untilNs) {
        schedule(m_late->untilNs);
        return;
    }
    m_late.reset();
    m_lateBytes.clear();
    std::vector<std::function<void()>> waiters;
    waiters.swap(m_settleWaiters);
    for (auto& waiter : waiters) {
        if (waiter)
            waiter();
    }
}

void AsyncMaster::finish(Transaction transaction)
{
    m_deadline.stop();
    m_quiet.stop();
    m_gap.stop();
    m_listening = false;
    m_doubtful = false;
    m_doubted.reset();
    m_heldCopy = false;
    std::unique_ptr<Job> job = std::move(m_current);
    if (job)
        emit transactionFinished(transaction);
    if (job && job->done)
        job->done(transaction);
    if (!m_queue.empty() || !m_settleWaiters.empty() || m_late)
        schedule(0);
    if (!m_current && m_queue.empty())
        emit idleAgain();
}

} // namespace modbus
