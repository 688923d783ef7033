// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the operator sees of the request cycle: the echo in txtCommand, the receive box txtState,
// the status lamp, the notification count in lblErrCounter and the closed-port message.

#include "core/modbus/request_cycle.h"

#include <QByteArray>
#include <QObject>

namespace port {
class MSComm;
} // namespace port

namespace window {

struct Controls;

class CycleDisplay : public modbus::CycleObserver
{
public:
    // `comm` tells why its port did not open, for the closed-port message.
    CycleDisplay(const Controls& ui, const port::MSComm& comm);
    ~CycleDisplay() override;

    CycleDisplay(const CycleDisplay&) = delete;
    CycleDisplay& operator=(const CycleDisplay&) = delete;

    void readFoundPortClosed() override;
    void requestSent(modbus::Mode mode, modbus::Preamble preamble, const QString& echo) override;
    void echoFirstFoundPortClosed(modbus::Mode mode, const QString& echo) override;
    void notificationCounted(std::int32_t recvCount) override;
    void answerReceived(const QByteArray& answer) override;
    void answerDispatched(modbus::Mode mode) override;
    void notificationHandled() override;

private:
    // The count and the dump of the last answer, shown once its decoder has written the read-outs,
    // or sooner when a message box is about to show.
    void showPendingCount();
    void showPendingDump();

    const Controls& m_ui;
    const port::MSComm& m_comm;
    std::int32_t m_pendingCount = 0;
    bool m_countPending = false;
    QByteArray m_pendingDump;
    bool m_dumpPending = false;
    QObject m_context; // ends the connections to the port's notifications with this display
};

} // namespace window
