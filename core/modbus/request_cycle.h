// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One request, one answer: the two ways a request goes out, and the receive handler that counts
// an answer and dispatches it to the decoder registered for the current response mode. The cycle
// paints nothing: it tells a front end what happened through a CycleObserver.

#include "core/modbus/answer_check.h"
#include "core/modbus/frame.h"
#include "core/modbus/transaction.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace port {
struct FormVars;
class MSComm;
} // namespace port

namespace modbus {

// Response modes: which decoder handles the next answer. The values are those RecvMode holds.
enum class Mode : std::int16_t
{
    Poll = 1,
    ReadOne = 2,
    ReadAll = 3,
    Write = 4, // no decoder: the answer is only shown
    ChangeAddress = 5,
    ReadAddress = 6,
};

// RecvMode is a 16-bit form variable; these two are the only conversions between it and a Mode.
constexpr std::int16_t recvModeOf(Mode mode)
{
    return static_cast<std::int16_t>(mode);
}
// Any 16-bit value converts; one that names no mode finds no decoder.
constexpr Mode modeOf(std::int16_t recvMode)
{
    return static_cast<Mode>(recvMode);
}

// The two ways a request goes out.
enum class Preamble
{
    CheckFirst, // reads: the port is checked before anything is built; a closed port is reported
    EchoFirst,  // writes and address requests: the echo is built first, and sent only if the port is open
};

// The text a front end shows when a read finds the port closed.
inline const char* const kPortClosedMessage =
    QT_TRANSLATE_NOOP("Messages", "打开串口出错，请确定串口是否已被占用");

// What the request cycle reports, in the order it happens. Every call comes on the event thread
// from inside a request or the port's notification; the form variables are already up to date.
// The defaults do nothing, so a front end overrides what it shows.
class CycleObserver
{
public:
    virtual ~CycleObserver() = default;

    // A read found the port closed: nothing was sent, PortReady is already false and the previous
    // echo stays.
    virtual void readFoundPortClosed() {}
    // A request is on the line (written and handed to the driver); `echo` is CmdHex.
    virtual void requestSent(Mode /*mode*/, Preamble /*preamble*/, const QString& /*echo*/) {}
    // A write or address request found the port closed: its echo is built, nothing was sent.
    virtual void echoFirstFoundPortClosed(Mode /*mode*/, const QString& /*echo*/) {}
    // The port notified, for whatever reason; the count is RecvCount after counting it.
    virtual void notificationCounted(std::int32_t /*recvCount*/) {}
    // An answer was read from the port; its decoder runs next.
    virtual void answerReceived(const QByteArray& /*answer*/) {}
    // The answer went to the decoder of its mode, or to none.
    virtual void answerDispatched(Mode /*mode*/) {}
    // The notification has been handled to its end, whatever it was: the last report of each.
    virtual void notificationHandled() {}
};

using Decoder = std::function<void(const QByteArray& answer)>;

class RequestCycle
{
public:
    RequestCycle(port::FormVars& vars, port::MSComm& comm, CycleObserver& observer);

    // Subsystems register their decoders once, at wiring time: one decoder a mode. A second one
    // for the same mode is refused (false) and the first stays; what else wants the answer
    // listens to what that decoder publishes (measure::ReadingFeed for polls).
    bool registerDecoder(Mode mode, Decoder decoder);
    // Puts `decoder` in place of whatever a mode had, on purpose: a test's decoder instead of the
    // window's.
    void replaceDecoder(Mode mode, Decoder decoder);

    // A read (modes 1 to 3) begins here, before the handler's own checks: the echo is emptied.
    void beginRead();
    // Sends a read whose checks passed. The port is checked first: when closed, timed polling is
    // silenced, the observer is told and nothing is sent (false).
    // `fill` sets bytes 0 to 5 of an all-zero frame; the expected length follows from byte 5.
    bool sendRead(Mode mode, const std::function<void(Frame&)>& fill);

    // Sends a write or address request (modes 4 to 6): the echo is built even when the port is
    // closed. The frame's CRC is added here.
    void sendEchoFirst(Mode mode, Frame frame);

    // The port's notification.
    void onComm();

    // How each request ended, judged by the checked master's rules although the cycle itself takes
    // whatever comes, with its response time: for the line's statistics. A request ends with its
    // answer, or as the next one goes out, or once its time-out has passed and settle() is called.
    using Finished = std::function<void(const Transaction&)>;
    void onFinished(Finished finished);
    // Ends the request under way if its time-out has passed: before the statistics are read.
    void settle();

private:
    // The request under way, as the statistics follow it.
    struct Pending
    {
        Expectation expectation;
        qint64 requestEndNs = 0; // its last byte on the wire
        qint64 deadlineNs = 0;
        int echoesBefore = 0;
        QByteArray received; // what was taken as its answer so far
    };

    void prepareReceive();
    void follow(Mode mode, const Frame& frame);
    void followAnswer(const QByteArray& answer);
    void endPending(std::optional<Transaction::Status> status = std::nullopt);

    port::FormVars& m_vars;
    port::MSComm& m_comm;
    CycleObserver& m_observer;
    std::map<Mode, Decoder> m_decoders;
    Finished m_finished;
    std::optional<Pending> m_pending;
    QElapsedTimer m_clock;
};

} // namespace modbus
