// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Modbus RTU master that checks every answer: it sends a request over any byte device (a serial
// port, or a TCP connection to an RS-485 device server), waits for the whole answer within a
// time-out, passes over line noise and answers from other stations, tries again after a time-out
// or a bad CRC, and keeps the silence between frames that RTU asks for.

#include "modbus/answer_check.h"
#include "modbus/frame.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdint>

class QEventLoop;
class QIODevice;

namespace modbus {

struct MasterSettings
{
    int baud = 9600;   // for the silence between frames and the default time-out
    int timeoutMs = 0; // 0: 200 ms plus the wire time of request and answer
    int retries = 2;   // further attempts after a time-out or a bad CRC
};

// How one request ended.
struct Transaction
{
    enum class Status
    {
        Answered,    // `answer` is the checked answer
        Exception,   // the sensor refused: `answer` is its exception answer
        NoAnswer,    // nothing fitting came within the time-out, at every attempt
        BadCrc,      // the last attempt was answered with a bad CRC
        Malformed,   // an answer with a good CRC that does not fit the request
        LineLost,    // the device went away; `lineError` says how
        Interrupted, // interrupt() ended it
    };
    Status status = Status::NoAnswer;
    QByteArray answer;
    std::uint8_t exceptionCode = 0;
    int attempts = 0;
    int timeoutMs = 0;
    int strayBytes = 0;   // bytes of the last attempt that belonged to no answer
    int partialBytes = 0; // the start of an answer the last attempt waited on in vain
    QString lineError;
    // For the line's statistics, over every attempt of this request.
    int crcErrors = 0;            // answers with a bad CRC
    int foreignAnswers = 0;       // whole frames from another station passed over
    int echoes = 0;               // copies of the request itself dropped (an echoing adapter)
    std::int64_t responseUs = -1; // last request byte written to the answer's last byte; -1: none
};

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
    // Waits until the answers a retried request may still get have come or one time-out has
    // passed, so that whoever sends next on the line does not take them for its own. The next
    // request to the same station waits so by itself; call this before giving the line up.
    void settle();
    // The device came back and the line is open again: later transactions go out again.
    void lineReturned() { m_lostReason.clear(); }

    // A new rate, time-out or number of retries for the requests from now on (the line's own
    // rate is the caller's to set).
    void setSettings(const MasterSettings& settings) { m_settings = settings; }
    const MasterSettings& settings() const { return m_settings; }

    // The time-out of one attempt at this request.
    int timeoutFor(const Expectation& expectation) const;

    // The time `bytes` take on the line at `baud`, ten bits a byte (8N1).
    static std::chrono::microseconds wireTime(int bytes, int baud);
    // The silence that ends an RTU frame: 3.5 characters, and 1.75 ms above 19200 Bd.
    static std::chrono::microseconds frameSilence(int baud);

signals:
    void requestSent(const modbus::Frame& frame);
    void bytesReceived(const QByteArray& bytes);

private:
    enum class AttemptEnd
    {
        Decided,
        TimedOut,
        Stopped
    };

    AttemptEnd attempt(const Expectation& expectation, int timeoutMs);
    void onReadyRead();
    void evaluate();
    void keepSilence(const Frame& request);
    void waitForLateAnswers();
    void expectLateAnswers(const Expectation& expectation, int count, int timeoutMs);
    void dropLateAnswers(const QByteArray& chunk);
    void stopLoop();

    QIODevice& m_line;
    MasterSettings m_settings;
    QByteArray m_received;
    const Expectation* m_expectation = nullptr;
    AnswerScan m_scan;
    QEventLoop* m_loop = nullptr;
    QTimer m_quiet; // after a bad CRC: the line has gone quiet, try again
    QElapsedTimer m_clock;
    qint64 m_lastByteNs = -1;
    // A request that needed more than one attempt may still get an answer to each attempt but
    // the one taken, and a single register's answer does not say which register it is: the next
    // request to the station waits until they came (and were dropped) or one time-out passed.
    qint64 m_unsettledUntilNs = -1;
    Expectation m_unsettled{};
    int m_lateAnswers = 0; // still to come
    bool m_settling = false;
    QByteArray m_lateBytes;
    int m_droppedBytes = 0; // of the attempt under way, cut from a flood
    bool m_interrupted = false;
    QString m_lostReason;
};

} // namespace modbus
