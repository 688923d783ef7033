// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one checked Modbus RTU master of the core, and it never blocks: requests wait in a queue and
// go out one at a time, and each ends in a callback on the event thread. Every rule about answers
// lives here: line noise, answers from other stations and copies of the request (an echoing
// adapter) passed over, a time-out and a bad CRC tried again, the late answers of a retried or
// unanswered request waited out before a request they could be taken for, and the silence between
// frames kept. CheckedMaster is the blocking door on it.

#include "core/modbus/answer_check.h"
#include "core/modbus/transaction.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;

namespace modbus {

class AsyncMaster : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(const Transaction&)>;

    // The device must be open; it stays the caller's and may close at any time. What it holds
    // already belongs to no request of this master and is dropped.
    AsyncMaster(QIODevice& line, MasterSettings settings, QObject* parent = nullptr);
    ~AsyncMaster() override;

    // Queues the request. `done` runs once, later, never from inside this call.
    void send(const Expectation& expectation, Done done);
    // The same with its own number of further attempts.
    void send(const Expectation& expectation, int retries, Done done);
    // Ends the request under way and every queued one with Interrupted, each callback still run.
    void cancelAll();
    // The same with another ending (LineLost and its reason).
    void endAll(Transaction::Status status, const QString& reason = QString());
    bool idle() const { return !m_current && m_queue.empty(); }
    int timeoutFor(const Expectation& expectation) const;

    // A new rate, time-out or number of retries for the requests sent from now on (the line's own
    // rate is the caller's to set).
    void setSettings(const MasterSettings& settings) { m_settings = settings; }
    const MasterSettings& settings() const { return m_settings; }

    // Runs `then` once no answer of an earlier request can still come (they came and were dropped,
    // or their wait passed) and nothing is queued: whoever uses the line next must not take them.
    // Never from inside this call.
    void settle(std::function<void()> then);
    // True while answers of an earlier request may still come.
    bool unsettled() const;

signals:
    void requestSent(const modbus::Frame& frame);
    void bytesReceived(const QByteArray& bytes);
    void idleAgain();
    // Every request as it ends, before its callback: for the line's statistics.
    void transactionFinished(const modbus::Transaction& transaction);

private:
    struct Job
    {
        Expectation expectation;
        int retries = 0;
        Done done;
    };
    // Answers that may still come for a request that has ended, each to one of its attempts.
    struct Late
    {
        Expectation expectation;
        std::vector<qint64> sentNs; // the attempts whose answers are still to come, oldest first
        qint64 untilNs = 0;
    };

    void pump();
    void schedule(qint64 atNs);
    bool waitBeforeSending();
    void sendAttempt();
    void onReadyRead();
    void listen();
    void dropLateAnswers();
    void onDeadline();
    void answered(const AnswerScan& scan, qint64 responseUs);
    void finish(Transaction transaction);
    void expectLate(std::vector<qint64> sentNs, qint64 delayNs);
    qint64 lateMarginNs(qint64 delayNs) const;
    void runSettled();

    QPointer<QIODevice> m_line;
    MasterSettings m_settings;
    std::deque<Job> m_queue;
    std::unique_ptr<Job> m_current;
    Transaction m_transaction;
    bool m_listening = false;
    QByteArray m_received;
    int m_droppedBytes = 0;       // of the attempt under way, cut from a flood
    std::vector<qint64> m_sentNs; // when each attempt of the request under way went out
    qint64 m_requestEndNs = 0;    // the last byte of the attempt's request on the wire
    // An answer taken while a late answer of an earlier request could still come in its place:
    // held until the time-out, when a second one would make the two impossible to tell apart.
    std::optional<AnswerScan> m_doubted;
    qint64 m_doubtedResponseUs = -1;
    bool m_doubtful = false;
    // A write on an echoing line: the first copy of the request, the answer if no second comes.
    bool m_heldCopy = false;
    enum class Echo
    {
        Undecided,
        Found,
        Absent
    } m_echo = Echo::Undecided;
    QTimer m_deadline;
    QTimer m_quiet; // after a bad CRC: the line went quiet, try again
    QTimer m_gap;   // the silence or the late answers' wait before the next request
    QElapsedTimer m_clock;
    qint64 m_lastByteNs = -1; // the last byte on the wire, either way
    std::optional<Late> m_late;
    QByteArray m_lateBytes;
    qint64 m_observedDelayNs = 0; // how late the last late answer was
    std::vector<std::function<void()>> m_settleWaiters;
    bool m_pumpQueued = false;
};

} // namespace modbus
