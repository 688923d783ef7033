// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The blocking door on the checked master (async_master.h): a request sent through it is a wait on
// the same engine, with the same rules, for a command line or a test that wants each answer in
// turn. It works over any byte device: a serial port, or a TCP connection to an RS-485 device
// server.

#include "core/modbus/answer_check.h"
#include "core/modbus/async_master.h"
#include "core/modbus/frame.h"
#include "core/modbus/transaction.h"

#include <QObject>
#include <QString>
#include <chrono>

class QIODevice;

namespace modbus {

class CheckedMaster : public QObject
{
    Q_OBJECT

public:
    // The device must be open for reading and writing; it stays the caller's.
    CheckedMaster(QIODevice& line, MasterSettings settings, QObject* parent = nullptr);
    ~CheckedMaster() override;

    // Sends the request and runs the event loop until its answer is in or every attempt failed.
    Transaction transact(const Expectation& expectation);
    // The same with its own number of further attempts.
    Transaction transact(const Expectation& expectation, int retries);

    // Ends the transaction under way, and every later one, with Interrupted.
    void interrupt();
    // Ends the transaction under way, and every later one, with LineLost.
    void lineLost(const QString& reason);
    // Waits until the answers a retried or unanswered request may still get have come or their
    // wait has passed, so that whoever sends next on the line does not take them for its own.
    // The next request to the same station waits so by itself; call this before giving the line up.
    void settle();
    // The device came back and the line is open again: later transactions go out again.
    void lineReturned() { m_lostReason.clear(); }

    // A new rate, time-out or number of retries for the requests from now on (the line's own
    // rate is the caller's to set).
    void setSettings(const MasterSettings& settings) { m_engine.setSettings(settings); }
    const MasterSettings& settings() const { return m_engine.settings(); }

    // The time-out of one attempt at this request.
    int timeoutFor(const Expectation& expectation) const { return m_engine.timeoutFor(expectation); }

    // The time `bytes` take on the line at `baud`, ten bits a byte (8N1).
    static std::chrono::microseconds wireTime(int bytes, int baud) { return modbus::wireTime(bytes, baud); }
    // The silence that ends an RTU frame: 3.5 characters, and 1.75 ms above 19200 Bd.
    static std::chrono::microseconds frameSilence(int baud) { return modbus::frameSilence(baud); }

signals:
    void requestSent(const modbus::Frame& frame);
    void bytesReceived(const QByteArray& bytes);
    void transactionFinished(const modbus::Transaction& transaction);

private:
    AsyncMaster m_engine;
    bool m_interrupted = false;
    QString m_lostReason;
};

} // namespace modbus
