// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/modbus/request_cycle.h"

#include "core/address/address_logic.h"
#include "core/modbus/attempt_end.h"
#include "core/port/form_vars.h"
#include "core/port/ms_comm.h"

#include <QtGlobal>
#include <algorithm>
#include <limits>

namespace modbus {

namespace {

constexpr int kRequestLength = 8;
constexpr qint64 kNsPerMs = 1000000;

// What the checked master would accept as the answer to a request, by its function: a read's
// registers (to 250 from whatever address the sensor has), a write's echo, or an address change's
// own answer.
Expectation expectationFor(Mode mode, const Frame& request)
{
    if (request[1] == 3 || request[1] == 4) {
        Expectation expectation = expectRegisters(request);
        expectation.anyStation = request[0] == address::kReadAddress;
        return expectation;
    }
    return mode == Mode::ChangeAddress ? expectAddressChange(request) : expectEcho(request);
}

} // namespace

RequestCycle::RequestCycle(port::FormVars& vars, port::MSComm& comm, CycleObserver& observer)
    : m_vars(vars), m_comm(comm), m_observer(observer)
{
}

bool RequestCycle::registerDecoder(Mode mode, Decoder decoder)
{
    if (!m_decoders.emplace(mode, std::move(decoder)).second) {
        qCritical("A second decoder for response mode %d was refused", recvModeOf(mode));
        return false;
    }
    return true;
}

void RequestCycle::replaceDecoder(Mode mode, Decoder decoder)
{
    m_decoders[mode] = std::move(decoder);
}

void RequestCycle::beginRead()
{
    m_vars.CmdHex.clear();
}

void RequestCycle::prepareReceive()
{
    m_comm.setInBufferCount(0);
    m_comm.setInputLen(0);
    m_comm.setInputMode(1);
    m_comm.setRThreshold(0); // no notification while the request is prepared
}

bool RequestCycle::sendRead(Mode mode, const std::function<void(Frame&)>& fill)
{
    if (!m_comm.portOpen()) {
        // The flag before the report: a polling tick that arrives while a front end tells the
        // operator must find the port already marked closed, or the reports would pile up.
        m_vars.PortReady = false;
        m_observer.readFoundPortClosed();
        return false;
    }
    endPending(); // before what came for it is emptied
    prepareReceive();

    Frame frame{};
    fill(frame);
    sealFrame(frame);

    m_vars.ExpectLen = static_cast<std::int16_t>(2 * frame[5] + 5);
    m_comm.setRThreshold(m_vars.ExpectLen);
    m_vars.RecvMode = recvModeOf(mode);
    m_comm.setOutput(frameBytes(frame));
    follow(mode, frame);
    m_vars.CmdHex = echoText(frame);
    m_observer.requestSent(mode, Preamble::CheckFirst, m_vars.CmdHex);
    return true;
}

void RequestCycle::sendEchoFirst(Mode mode, Frame frame)
{
    m_vars.RecvMode = recvModeOf(mode);
    m_vars.CmdHex.clear();
    endPending();
    prepareReceive();

    sealFrame(frame);
    m_vars.CmdHex = echoText(frame);
    m_vars.ExpectLen = 6;
    m_comm.setRThreshold(m_vars.ExpectLen);

    if (m_comm.portOpen()) {
        m_comm.setOutput(frameBytes(frame));
        follow(mode, frame);
        m_observer.requestSent(mode, Preamble::EchoFirst, m_vars.CmdHex);
    } else {
        m_observer.echoFirstFoundPortClosed(mode, m_vars.CmdHex);
    }
}

void RequestCycle::onComm()
{
    // Counting stops at the top rather than wrapping to a negative count.
    if (m_vars.RecvCount < std::numeric_limits<std::int32_t>::max())
        ++m_vars.RecvCount;
    m_observer.notificationCounted(m_vars.RecvCount);
    if (m_comm.commEvent() != port::MSComm::comEvReceive) {
        if (m_comm.commEvent() == port::MSComm::comEventPortLost)
            endPending(Transaction::Status::LineLost);
        m_observer.notificationHandled();
        return;
    }

    const QByteArray answer = m_comm.input();
    followAnswer(answer);
    m_observer.answerReceived(answer);

    const Mode mode = modeOf(m_vars.RecvMode);
    const auto decoder = m_decoders.find(mode);
    if (decoder != m_decoders.end() && decoder->second)
        decoder->second(answer);
    // The receive side is emptied once the decoder has run: nothing comes between the answer and
    // the read-outs it fills. No event is handled in between, so the tool cannot tell.
    m_comm.setInBufferCount(0);
    m_observer.answerDispatched(mode);
    m_observer.notificationHandled();
}

void RequestCycle::onFinished(Finished finished)
{
    m_finished = std::move(finished);
    if (m_finished && !m_clock.isValid())
        m_clock.start();
}

void RequestCycle::settle()
{
    if (m_pending && m_clock.nsecsElapsed() > m_pending->deadlineNs)
        endPending();
}

void RequestCycle::follow(Mode mode, const Frame& frame)
{
    if (!m_finished)
        return;
    Pending pending;
    pending.expectation = expectationFor(mode, frame);
    const int baud = m_comm.baudRate();
    const qint64 now = m_clock.nsecsElapsed();
    pending.requestEndNs = now + wireTime(kRequestLength, baud).count() * 1000;
    pending.deadlineNs = now + defaultTimeoutMs(pending.expectation, baud) * kNsPerMs;
    pending.echoesBefore = m_comm.droppedEchoes();
    m_pending = std::move(pending);
}

void RequestCycle::followAnswer(const QByteArray& answer)
{
    if (!m_pending)
        return;
    const qint64 now = m_clock.nsecsElapsed();
    if (now > m_pending->deadlineNs) {
        endPending(); // its time-out came first, as for the checked master
        return;
    }
    // Shared, not copied, in the usual case of one notification a request.
    m_pending->received = m_pending->received.isEmpty() ? answer : m_pending->received + answer;
    const AnswerScan scan = scanAnswer(m_pending->received, m_pending->expectation);
    if (scan.kind == AnswerScan::Kind::NeedMore)
        return; // a bad CRC or a part so far: decided when the request ends
    Transaction t;
    t.attempts = 1;
    t.echoes = m_comm.droppedEchoes() - m_pending->echoesBefore;
    modbus::takeAnswer(t, scan, std::max<qint64>(0, now - m_pending->requestEndNs) / 1000);
    m_pending.reset();
    m_finished(t);
}

void RequestCycle::endPending(std::optional<Transaction::Status> status)
{
    if (!m_pending)
        return;
    const Pending pending = std::move(*m_pending);
    m_pending.reset();
    Transaction t;
    t.attempts = 1;
    t.echoes = m_comm.droppedEchoes() - pending.echoesBefore;
    if (status) {
        t.status = *status;
    } else {
        // What came short of the threshold counts too: an exception answer is shorter than a read's.
        const QByteArray received = pending.received + m_comm.pendingInput();
        const AnswerScan scan = scanAnswer(received, pending.expectation);
        if (scan.kind == AnswerScan::Kind::NeedMore)
            endBySilence(t, scan, static_cast<int>(received.size()), 0);
        else
            modbus::takeAnswer(t, scan, -1); // completed unnoticed: its time is not known
    }
    m_finished(t);
}

} // namespace modbus
