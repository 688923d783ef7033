// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main/cycle_display.h"

#include "core/port/ms_comm.h"
#include "core/text/translated.h"
#include "window/main/controls.h"
#include "window/main/lamp.h"
#include "window/main/line_texts.h"
#include "window/main/message_box.h"
#include "window/main/shown_text.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace window {

CycleDisplay::CycleDisplay(const Controls& ui, const port::MSComm& comm) : m_ui(ui), m_comm(comm)
{
    // A box runs its own event loop, which paints: the count and the dump must be in place by then.
    addBeforeMessage(this, [this] {
        showPendingCount();
        showPendingDump();
    });
    // The closed-port box outlives the closed port: once the port is back it says so.
    QObject::connect(&m_comm, &port::MSComm::portReturned, &m_context, [] {
        amendNotice(modbus::kPortClosedMessage, text::translated("Messages", "串口已重新打开。"));
    });
}

CycleDisplay::~CycleDisplay()
{
    removeBeforeMessage(this);
}

void CycleDisplay::readFoundPortClosed()
{
    // All of it is on screen before the box comes up.
    showPlainText(m_ui.txtState, QString());
    bringToFront(m_ui, Lamp::Red);
    // The message says what it always said; why, and what to do, go under it. A polling tick
    // brings it up too: the box does not wait, so the timer goes on and polls once the port is
    // back, while the box is still up.
    showNotice(modbus::kPortClosedMessage, text::translated("Messages", modbus::kPortClosedMessage),
               QString(), MessageIcon::None,
               window::linetext::portClosedAdvice(m_ui.Combo1->currentIndex() >= 0, m_comm.openFailure()));
}

void CycleDisplay::requestSent(modbus::Mode, modbus::Preamble preamble, const QString& echo)
{
    showPlainText(m_ui.txtState, QString());
    bringToFront(m_ui, preamble == modbus::Preamble::CheckFirst ? Lamp::Yellow : Lamp::Green);
    // A poll sends the same frame every time.
    showText(m_ui.txtCommand, echo);
}

void CycleDisplay::echoFirstFoundPortClosed(modbus::Mode, const QString& echo)
{
    showPlainText(m_ui.txtState, QString());
    m_ui.txtCommand->setText(echo);
    bringToFront(m_ui, Lamp::Red);
}

void CycleDisplay::notificationCounted(std::int32_t recvCount)
{
    // Shown when the notification has been handled: an answer's decoder writes the read-outs first.
    m_pendingCount = recvCount;
    m_countPending = true;
}

void CycleDisplay::answerReceived(const QByteArray& answer)
{
    m_pendingDump = answer;
    m_dumpPending = true;
}

void CycleDisplay::answerDispatched(modbus::Mode)
{
    showPendingCount();
    showPendingDump();
    bringToFront(m_ui, Lamp::Green);
}

void CycleDisplay::notificationHandled()
{
    showPendingCount();
}

void CycleDisplay::showPendingCount()
{
    if (!m_countPending)
        return;
    m_countPending = false;
    m_ui.lblErrCounter->setText(QString::number(m_pendingCount));
}

void CycleDisplay::showPendingDump()
{
    if (!m_dumpPending)
        return;
    m_dumpPending = false;
    showPlainText(m_ui.txtState, modbus::dumpText(m_pendingDump));
}

} // namespace window
