// SPDX-License-Identifier: GPL-3.0-or-later
#include "modbus/async_master.h"

#include <QIODevice>

#include <algorithm>

namespace modbus {

namespace {

constexpr int kQuietAfterBadCrcMs = 50;
constexpr int kMaxReceived = 1024;
constexpr int kKeptOnOverflow = 300;

} // namespace

int AsyncMaster::timeoutFor(const Expectation& expectation) const
{
    if (m_settings.timeoutMs > 0)
        return m_settings.timeoutMs;
    // As the checked master: the sensor's and the adapter's turnaround on top of the wire time.
    constexpr int kRequestLength = 8;
    constexpr int kMarginMs = 200;
    const auto wire =
        CheckedMaster::wireTime(kRequestLength + expectedAnswerLength(expectation), m_settings.baud);
    return kMarginMs + static_cast<int>((wire.count() + 999) / 1000);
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
    connect(&m_gap, &QTimer::timeout, this, &AsyncMaster::attempt);
    connect(&line, &QIODevice::readyRead, this, &AsyncMaster::onReadyRead);
    connect(&line, &QIODevice::aboutToClose, this, [this] {
        if (!m_current)
            return;
        Transaction t = m_transaction;
        t.status = Transaction::Status::LineLost;
        t.lineError = QStringLiteral("the line was closed");
        finish(t);
    });
}

AsyncMaster::~AsyncMaster() = default;

void AsyncMaster::send(const Expectation& expectation, Done done)
{
    m_queue.push_back({expectation, std::move(done)});
    if (!m_current)
        QTimer::singleShot(0, this, &AsyncMaster::startNext);
}

void AsyncMaster::cancelAll()
{
    std::deque<Job> queued;
    queued.swap(m_queue);
    if (m_current) {
        Transaction t = m_transaction;
        t.status = Transaction::Status::Interrupted;
        finish(t);
    }
    for (Job& job : queued) {
        Transaction t;
        t.status = Transaction::Status::Interrupted;
        if (job.done)
            job.done(t);
    }
}

void AsyncMaster::startNext()
{
    if (m_current || m_queue.empty())
        return;
    m_current = std::make_unique<Job>(std::move(m_queue.front()));
    m_queue.pop_front();
    m_transaction = Transaction{};
    m_transaction.timeoutMs = timeoutFor(m_current->expectation);
    attempt();
}

void AsyncMaster::attempt()
{
    if (!m_current)
        return;
    if (!m_line || !m_line->isOpen()) {
        Transaction t = m_transaction;
        t.status = Transaction::Status::LineLost;
        t.lineError = QStringLiteral("the line is not open");
        finish(t);
        return;
    }
    const Frame& frame = m_current->expectation.request;
    if (m_unsettledUntilNs >= 0) {
        const bool couldMistake = frame[0] == m_unsettledRequest[0] && frame[1] == m_unsettledRequest[1] &&
                                  frame != m_unsettledRequest;
        const qint64 waitNs = m_unsettledUntilNs - m_clock.nsecsElapsed();
        if (couldMistake && waitNs > 0) {
            m_gap.start(static_cast<int>(waitNs / 1000000) + 1);
            return;
        }
        m_unsettledUntilNs = -1;
    }
    // RTU frames are told apart by silence: wait until the line has been quiet long enough.
    if (m_lastByteNs >= 0) {
        const qint64 silenceNs = CheckedMaster::frameSilence(m_settings.baud).count() * 1000;
        const qint64 quietNs = m_clock.nsecsElapsed() - m_lastByteNs;
        if (quietNs < silenceNs) {
            m_gap.start(static_cast<int>((silenceNs - quietNs) / 1000000) + 1);
            return;
        }
    }
    // Bytes left from before belong to no answer of this request.
    m_line->readAll();
    m_received.clear();
    m_scan = AnswerScan{};
    ++m_transaction.attempts;
    const QByteArray request = frameBytes(m_current->expectation.request);
    if (m_line->write(request) != request.size()) {
        Transaction t = m_transaction;
        t.status = Transaction::Status::LineLost;
        t.lineError = m_line->errorString();
        finish(t);
        return;
    }
    emit requestSent(m_current->expectation.request);
    m_deadline.start(m_transaction.timeoutMs);
}

void AsyncMaster::onReadyRead()
{
    if (!m_line)
        return;
    const QByteArray chunk = m_line->readAll();
    if (chunk.isEmpty())
        return;
    m_lastByteNs = m_clock.nsecsElapsed();
    if (!m_current || !m_deadline.isActive())
        return; // between requests: stray bytes
    m_received += chunk;
    if (m_received.size() > kMaxReceived)
        m_received.remove(0, m_received.size() - kKeptOnOverflow);
    m_scan = scanAnswer(m_received, m_current->expectation);
    if (m_scan.kind == AnswerScan::Kind::NeedMore) {
        if (m_scan.firstHadBadCrc)
            m_quiet.start(kQuietAfterBadCrcMs);
        return;
    }
    m_deadline.stop();
    m_quiet.stop();
    Transaction t = m_transaction;
    t.answer = m_scan.frame;
    t.strayBytes = m_scan.skipped;
    switch (m_scan.kind) {
    case AnswerScan::Kind::Answer:
        t.status = Transaction::Status::Answered;
        break;
    case AnswerScan::Kind::Exception:
        t.status = Transaction::Status::Exception;
        t.exceptionCode = m_scan.exceptionCode;
        break;
    default:
        t.status = Transaction::Status::Malformed;
        break;
    }
    finish(t);
}

void AsyncMaster::onDeadline()
{
    if (!m_current)
        return;
    m_deadline.stop();
    m_quiet.stop();
    m_transaction.status =
        m_scan.firstHadBadCrc ? Transaction::Status::BadCrc : Transaction::Status::NoAnswer;
    m_transaction.strayBytes = m_scan.skipped;
    m_transaction.partialBytes = static_cast<int>(m_received.size()) - m_scan.skipped;
    if (m_transaction.attempts <= m_settings.retries) {
        attempt();
        return;
    }
    m_unsettledUntilNs = m_clock.nsecsElapsed() + static_cast<qint64>(m_transaction.timeoutMs) * 1000000;
    m_unsettledRequest = m_current->expectation.request;
    finish(m_transaction);
}

void AsyncMaster::finish(Transaction transaction)
{
    m_deadline.stop();
    m_quiet.stop();
    m_gap.stop();
    std::unique_ptr<Job> job = std::move(m_current);
    if (job && job->done)
        job->done(transaction);
    if (!m_queue.empty())
        QTimer::singleShot(0, this, &AsyncMaster::startNext);
    else if (!m_current)
        emit idleAgain();
}

} // namespace modbus
