// SPDX-License-Identifier: GPL-3.0-or-later
#include "modbus/checked_master.h"

#include <QEventLoop>
#include <QIODevice>

#include <algorithm>
#include <thread>

namespace modbus {

namespace {

// The answer's time-out on top of its wire time: a sensor's own turnaround and the adapter's.
constexpr int kTimeoutMarginMs = 200;
// After a bad CRC the attempt ends once the line has been quiet this long (or the silence of a
// frame, if longer): an adapter may deliver a frame in pieces a few milliseconds apart.
constexpr int kQuietAfterBadCrcMs = 50;
// Bytes kept while looking for an answer in a flood of noise; an answer is at most 255 + 5.
constexpr int kMaxReceived = 1024;
constexpr int kKeptOnOverflow = 300;

constexpr int kRequestLength = 8;

} // namespace

CheckedMaster::CheckedMaster(QIODevice& line, MasterSettings settings, QObject* parent)
    : QObject(parent), m_line(line), m_settings(settings)
{
    m_clock.start();
    m_quiet.setSingleShot(true);
    m_quiet.setTimerType(Qt::PreciseTimer);
    connect(&m_quiet, &QTimer::timeout, this, &CheckedMaster::stopLoop);
    connect(&m_line, &QIODevice::readyRead, this, &CheckedMaster::onReadyRead);
}

CheckedMaster::~CheckedMaster() = default;

std::chrono::microseconds CheckedMaster::wireTime(int bytes, int baud)
{
    if (baud <= 0)
        return std::chrono::microseconds(0);
    return std::chrono::microseconds(static_cast<long long>(bytes) * 10 * 1000000 / baud);
}

std::chrono::microseconds CheckedMaster::frameSilence(int baud)
{
    if (baud <= 0)
        return std::chrono::microseconds(0);
    if (baud > 19200)
        return std::chrono::microseconds(1750);
    return std::chrono::microseconds(35LL * 1000000 / baud);
}

int CheckedMaster::timeoutFor(const Expectation& expectation) const
{
    if (m_settings.timeoutMs > 0)
        return m_settings.timeoutMs;
    const auto wire = wireTime(kRequestLength + expectedAnswerLength(expectation), m_settings.baud);
    return kTimeoutMarginMs + static_cast<int>((wire.count() + 999) / 1000);
}

void CheckedMaster::interrupt()
{
    m_interrupted = true;
    stopLoop();
}

void CheckedMaster::lineLost(const QString& reason)
{
    if (m_lostReason.isEmpty())
        m_lostReason = reason.isEmpty() ? QStringLiteral("the line was lost") : reason;
    stopLoop();
}

void CheckedMaster::stopLoop()
{
    if (m_loop)
        m_loop->quit();
}

void CheckedMaster::onReadyRead()
{
    const QByteArray chunk = m_line.readAll();
    if (chunk.isEmpty())
        return;
    m_lastByteNs = m_clock.nsecsElapsed();
    emit bytesReceived(chunk);
    if (m_settling) {
        dropLateAnswers(chunk);
        return;
    }
    if (!m_expectation)
        return; // between requests: stray bytes, dropped before the next one goes out
    m_received += chunk;
    if (m_received.size() > kMaxReceived) {
        const int cut = static_cast<int>(m_received.size()) - kKeptOnOverflow;
        m_received.remove(0, cut);
        m_droppedBytes += cut;
    }
    evaluate();
}

void CheckedMaster::evaluate()
{
    m_scan = scanAnswer(m_received, *m_expectation);
    if (m_scan.kind != AnswerScan::Kind::NeedMore) {
        stopLoop();
        return;
    }
    if (m_scan.firstHadBadCrc) {
        const auto silence =
            std::chrono::duration_cast<std::chrono::milliseconds>(frameSilence(m_settings.baud));
        m_quiet.start(std::max<int>(kQuietAfterBadCrcMs, static_cast<int>(silence.count()) + 1));
    }
}

void CheckedMaster::dropLateAnswers(const QByteArray& chunk)
{
    m_lateBytes += chunk;
    if (m_lateBytes.size() > kMaxReceived)
        m_lateBytes.remove(0, m_lateBytes.size() - kKeptOnOverflow);
    for (;;) {
        const AnswerScan scan = scanAnswer(m_lateBytes, m_unsettled);
        if (scan.kind == AnswerScan::Kind::NeedMore)
            return;
        m_lateBytes.remove(0, scan.skipped + static_cast<int>(scan.frame.size()));
        if (--m_lateAnswers <= 0) {
            stopLoop();
            return;
        }
    }
}

void CheckedMaster::waitForLateAnswers()
{
    m_settling = true;
    m_lateBytes.clear();
    // Bytes that came while nobody listened may hold one already.
    if (m_line.bytesAvailable() > 0)
        onReadyRead();
    while (m_lateAnswers > 0 && !m_interrupted && m_lostReason.isEmpty()) {
        const qint64 waitMs = (m_unsettledUntilNs - m_clock.nsecsElapsed() + 999999) / 1000000;
        if (waitMs <= 0)
            break;
        QEventLoop loop;
        m_loop = &loop;
        QTimer::singleShot(static_cast<int>(waitMs), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        m_loop = nullptr;
    }
    m_settling = false;
    m_lateAnswers = 0;
    m_unsettledUntilNs = -1;
}

void CheckedMaster::settle()
{
    if (m_lateAnswers > 0)
        waitForLateAnswers();
}

void CheckedMaster::keepSilence(const Frame& request)
{
    // Only a request to the same station with the same function could take a late answer for its
    // own, the same request as well (a timed poll would show an old reading with a new time); a
    // scan moves on to the next station at once.
    const Frame& before = m_unsettled.request;
    const bool sameStation = request[0] == before[0] || m_unsettled.anyStation;
    if (m_lateAnswers > 0 && sameStation && request[1] == before[1])
        waitForLateAnswers();
    if (m_lastByteNs < 0)
        return;
    const qint64 silenceNs = frameSilence(m_settings.baud).count() * 1000;
    const qint64 quietNs = m_clock.nsecsElapsed() - m_lastByteNs;
    // A few milliseconds at most; blocking keeps any event from slipping a byte in between.
    if (quietNs < silenceNs)
        std::this_thread::sleep_for(std::chrono::nanoseconds(silenceNs - quietNs));
}

CheckedMaster::AttemptEnd CheckedMaster::attempt(const Expectation& expectation, int timeoutMs)
{
    // Bytes left from before belong to no answer of this request.
    m_line.readAll();
    m_received.clear();
    m_droppedBytes = 0;
    m_scan = AnswerScan{};
    m_quiet.stop();

    const QByteArray request = frameBytes(expectation.request);
    if (m_line.write(request) != request.size()) {
        lineLost(m_line.errorString());
        return AttemptEnd::Stopped;
    }
    // Out now, not at the next turn of the event loop; the time-out runs from here.
    m_line.waitForBytesWritten(timeoutMs);
    emit requestSent(expectation.request);

    m_expectation = &expectation;
    QEventLoop loop;
    m_loop = &loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    // Writing may already have read the answer into the device's buffer.
    if (m_line.bytesAvailable() > 0)
        onReadyRead();
    if (m_scan.kind == AnswerScan::Kind::NeedMore && !m_interrupted && m_lostReason.isEmpty())
        loop.exec();
    m_loop = nullptr;
    m_expectation = nullptr;
    m_quiet.stop();

    if (m_scan.kind != AnswerScan::Kind::NeedMore)
        return AttemptEnd::Decided;
    if (m_interrupted || !m_lostReason.isEmpty())
        return AttemptEnd::Stopped;
    return AttemptEnd::TimedOut;
}

void CheckedMaster::expectLateAnswers(const Expectation& expectation, int count, int timeoutMs)
{
    if (count <= 0)
        return;
    m_unsettled = expectation;
    m_lateAnswers = count;
    m_unsettledUntilNs = m_clock.nsecsElapsed() + static_cast<qint64>(timeoutMs) * 1000000;
}

Transaction CheckedMaster::transact(const Expectation& expectation, int retries)
{
    const int kept = m_settings.retries;
    m_settings.retries = retries;
    const Transaction t = transact(expectation);
    m_settings.retries = kept;
    return t;
}

Transaction CheckedMaster::transact(const Expectation& expectation)
{
    Transaction result;
    result.timeoutMs = timeoutFor(expectation);
    for (int attemptNo = 0; attemptNo <= m_settings.retries; ++attemptNo) {
        if (!m_interrupted && m_lostReason.isEmpty())
            keepSilence(expectation.request);
        if (m_interrupted) {
            result.status = Transaction::Status::Interrupted;
            return result;
        }
        if (!m_lostReason.isEmpty()) {
            result.status = Transaction::Status::LineLost;
            result.lineError = m_lostReason;
            return result;
        }
        result.attempts = attemptNo + 1;
        const AttemptEnd end = attempt(expectation, result.timeoutMs);
        if (end == AttemptEnd::Stopped)
            continue; // reported at the top of the loop
        if (end == AttemptEnd::Decided) {
            result.answer = m_scan.frame;
            result.strayBytes = m_scan.skipped + m_droppedBytes;
            // The attempts before may each still be answered.
            expectLateAnswers(expectation, attemptNo, result.timeoutMs);
            switch (m_scan.kind) {
            case AnswerScan::Kind::Answer:
                result.status = Transaction::Status::Answered;
                break;
            case AnswerScan::Kind::Exception:
                result.status = Transaction::Status::Exception;
                result.exceptionCode = m_scan.exceptionCode;
                break;
            case AnswerScan::Kind::Malformed:
            case AnswerScan::Kind::NeedMore:
                result.status = Transaction::Status::Malformed;
                break;
            }
            return result;
        }
        result.status = m_scan.firstHadBadCrc ? Transaction::Status::BadCrc : Transaction::Status::NoAnswer;
        result.strayBytes = m_scan.skipped + m_droppedBytes;
        result.partialBytes = static_cast<int>(m_received.size()) - m_scan.skipped;
    }
    // Its answers may still be on the way.
    expectLateAnswers(expectation, result.attempts, result.timeoutMs);
    if (m_interrupted)
        result.status = Transaction::Status::Interrupted;
    else if (!m_lostReason.isEmpty()) {
        result.status = Transaction::Status::LineLost;
        result.lineError = m_lostReason;
    }
    return result;
}

} // namespace modbus
