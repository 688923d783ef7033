// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/modbus/request_cycle.h"

#include "core/port/form_vars.h"
#include "core/port/ms_comm.h"

#include <QtGlobal>
#include <limits>

namespace modbus {

RequestCycle::RequestCycle(FormVars& vars, MSComm& comm, CycleObserver& observer)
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
    prepareReceive();

    Frame frame{};
    fill(frame);
    sealFrame(frame);

    m_vars.ExpectLen = static_cast<std::int16_t>(2 * frame[5] + 5);
    m_comm.setRThreshold(m_vars.ExpectLen);
    m_vars.RecvMode = recvModeOf(mode);
    m_comm.setOutput(frameBytes(frame));
    m_vars.CmdHex = echoText(frame);
    m_observer.requestSent(mode, Preamble::CheckFirst, m_vars.CmdHex);
    return true;
}

void RequestCycle::sendEchoFirst(Mode mode, Frame frame)
{
    m_vars.RecvMode = recvModeOf(mode);
    m_vars.CmdHex.clear();
    prepareReceive();

    sealFrame(frame);
    m_vars.CmdHex = echoText(frame);
    m_vars.ExpectLen = 6;
    m_comm.setRThreshold(m_vars.ExpectLen);

    if (m_comm.portOpen()) {
        m_comm.setOutput(frameBytes(frame));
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
    if (m_comm.commEvent() != MSComm::comEvReceive) {
        m_observer.notificationHandled();
        return;
    }

    const QByteArray answer = m_comm.input();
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

} // namespace modbus
