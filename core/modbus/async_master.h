// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A checked master that never blocks: requests wait in a queue and go out one at a time, and each
// ends in a callback on the event thread, so a window can talk to the sensor while it stays
// responsive. It checks every answer as the checked master does (answer_check.h): line noise and
// answers from other stations passed over, a time-out and a bad CRC tried again, and the silence
// between frames kept.

#include "modbus/answer_check.h"
#include "modbus/checked_master.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>

class QIODevice;

namespace modbus {

class AsyncMaster : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(const Transaction&)>;

    // The device must be open; it stays the caller's and may close at any time.
    AsyncMaster(QIODevice& line, MasterSettings settings, QObject* parent = nullptr);
    ~AsyncMaster() override;

    // Queues the request. `done` runs once, later, never from inside this call.
    void send(const Expectation& expectation, Done done);
    // Ends the request under way and every queued one with Interrupted, each callback still run.
    void cancelAll();
    bool idle() const { return !m_current && m_queue.empty(); }
    int timeoutFor(const Expectation& expectation) const;

signals:
    void requestSent(const modbus::Frame& frame);
    void idleAgain();

private:
    struct Job
    {
        Expectation expectation;
        Done done;
    };

    void startNext();
    void attempt();
    void onReadyRead();
    void onDeadline();
    void finish(Transaction transaction);

    QPointer<QIODevice> m_line;
    MasterSettings m_settings;
    std::deque<Job> m_queue;
    std::unique_ptr<Job> m_current;
    Transaction m_transaction;
    QByteArray m_received;
    AnswerScan m_scan;
    QTimer m_deadline;
    QTimer m_quiet; // after a bad CRC: the line went quiet, try again
    QTimer m_gap;   // the silence before the next request
    QElapsedTimer m_clock;
    qint64 m_lastByteNs = -1;
    // After a request went unanswered its answer may still come: a different request to the same
    // station and function waits until then, so that the late answer is not taken for its own.
    qint64 m_unsettledUntilNs = -1;
    Frame m_unsettledRequest{};
};

} // namespace modbus
