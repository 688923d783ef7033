#include "modbus/request_cycle.h"

#include "app/comm_port.h"
#include "app/controls.h"
#include "app/form_vars.h"
#include "app/lamp.h"
#include "app/message_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <limits>

namespace modbus {

namespace {

QByteArray toBytes(const Frame& frame)
{
    return QByteArray(reinterpret_cast<const char*>(frame.data()), static_cast<int>(frame.size()));
}

} // namespace

RequestCycle::RequestCycle(const Controls& ui, FormVars& vars, MSComm& comm)
    : m_ui(ui), m_vars(vars), m_comm(comm)
{
}

void RequestCycle::registerDecoder(int mode, Decoder decoder)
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

bool RequestCycle::sendRead(int mode, const std::function<void(Frame&)>& fill)
{
    m_ui.txtState->clear();
    if (!m_comm.portOpen()) {
        // Lamp and flag first: a polling tick that arrives while the box is up must find the
        // port already marked closed, or the boxes would pile up.
        bringToFront(m_ui, Lamp::Red);
        m_vars.PortReady = false;
        showMessage(QString::fromUtf8(kPortClosedMessage));
        return false;
    }
    bringToFront(m_ui, Lamp::Yellow);
    prepareReceive();

    Frame frame{};
    fill(frame);
    sealFrame(frame);

    m_vars.ExpectLen = static_cast<std::int16_t>(2 * frame[5] + 5);
    m_comm.setRThreshold(m_vars.ExpectLen);
    m_vars.RecvMode = static_cast<std::int16_t>(mode);
    m_comm.setOutput(toBytes(frame));
    m_vars.CmdHex = echoText(frame);
    m_ui.txtCommand->setText(m_vars.CmdHex);
    return true;
}

void RequestCycle::sendEchoFirst(int mode, Frame frame)
{
    m_vars.RecvMode = static_cast<std::int16_t>(mode);
    m_vars.CmdHex.clear();
    m_ui.txtState->clear();
    prepareReceive();

    sealFrame(frame);
    m_vars.CmdHex = echoText(frame);
    m_vars.ExpectLen = 6;
    m_comm.setRThreshold(m_vars.ExpectLen);
    m_ui.txtCommand->setText(m_vars.CmdHex);

    if (m_comm.portOpen()) {
        bringToFront(m_ui, Lamp::Green);
        m_comm.setOutput(toBytes(frame));
    } else {
        bringToFront(m_ui, Lamp::Red);
    }
}

void RequestCycle::onComm()
{
    // Counting stops at the top rather than wrapping to a negative count.
    if (m_vars.RecvCount < std::numeric_limits<std::int32_t>::max())
        ++m_vars.RecvCount;
    m_ui.lblErrCounter->setText(QString::number(m_vars.RecvCount));
    if (m_comm.commEvent() != MSComm::comEvReceive)
        return;

    const QByteArray answer = m_comm.input();
    m_comm.setInBufferCount(0);
    // Through the document: the box's own setPlainText lays the text out a second time to keep a
    // cursor in view, which is most of the cost of an answer.
    m_ui.txtState->document()->setPlainText(dumpText(answer));

    const auto decoder = m_decoders.find(m_vars.RecvMode);
    if (decoder != m_decoders.end() && decoder->second)
        decoder->second(answer);
    bringToFront(m_ui, Lamp::Green);
}

} // namespace modbus
