// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's port, lent to the calibration assistant for as long as it is open.
//
// An RS-485 line carries one request at a time, and an answer belongs to whoever asked last. The
// window's request cycle has no time-out and takes any answer for its own, so the two cannot ask
// side by side. While the lease lasts the window's timed polling is stopped and the port's
// receive notification is off (RThreshold 0), so the cycle neither sends nor decodes; the
// assistant is modal, so no button of the window can start a request either. The assistant talks
// through its own checked master on the same device. The lease's end puts both back as they were.

#include <QObject>

namespace port {
class MSComm;
} // namespace port
class QTimer;

namespace window::assistant {

class PortLease
{
public:
    PortLease(port::MSComm& comm, QTimer& polling);
    ~PortLease();

    PortLease(const PortLease&) = delete;
    PortLease& operator=(const PortLease&) = delete;

    bool pollingWasOn() const { return m_pollingWasOn; }

private:
    port::MSComm& m_comm;
    QTimer& m_polling;
    bool m_pollingWasOn = false;
    int m_threshold = 0;
};

} // namespace window::assistant
