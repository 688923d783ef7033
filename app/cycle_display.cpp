#include "app/cycle_display.h"

#include "app/controls.h"
#include "app/lamp.h"
#include "app/message_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>

CycleDisplay::CycleDisplay(const Controls& ui) : m_ui(ui)
{
    // A box runs its own event loop, which paints: the answer's dump must be in place by then.
    addBeforeMessage(this, [this] { showPendingDump(); });
}

CycleDisplay::~CycleDisplay()
{
    removeBeforeMessage(this);
}

void CycleDisplay::readFoundPortClosed()
{
    // All of it is on screen before the box comes up.
    m_ui.txtState->clear();
    bringToFront(m_ui, Lamp::Red);
    showMessage(QString::fromUtf8(modbus::kPortClosedMessage));
}

void CycleDisplay::requestSent(modbus::Mode, modbus::Preamble preamble, const QString& echo)
{
    m_ui.txtState->clear();
    bringToFront(m_ui, preamble == modbus::Preamble::CheckFirst ? Lamp::Yellow : Lamp::Green);
    m_ui.txtCommand->setText(echo);
}

void CycleDisplay::echoFirstFoundPortClosed(modbus::Mode, const QString& echo)
{
    m_ui.txtState->clear();
    m_ui.txtCommand->setText(echo);
    bringToFront(m_ui, Lamp::Red);
}

void CycleDisplay::notificationCounted(std::int32_t recvCount)
{
    m_ui.lblErrCounter->setText(QString::number(recvCount));
}

void CycleDisplay::answerReceived(const QByteArray& answer)
{
    m_pendingDump = answer;
    m_dumpPending = true;
}

void CycleDisplay::answerDispatched(modbus::Mode)
{
    showPendingDump();
    bringToFront(m_ui, Lamp::Green);
}

void CycleDisplay::showPendingDump()
{
    if (!m_dumpPending)
        return;
    m_dumpPending = false;
    // Through the document: the box's own setPlainText lays the text out a second time to keep a
    // cursor in view, which is most of the cost of an answer.
    m_ui.txtState->document()->setPlainText(modbus::dumpText(m_pendingDump));
}
