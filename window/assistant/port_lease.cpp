// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/assistant/port_lease.h"

#include "core/port/ms_comm.h"

#include <QTimer>

namespace window::assistant {

// Notes the polling timer's state and the port's receive threshold before silencing both, and
// restores them on destruction, starting the timer only if it was running.
PortLease::PortLease(port::MSComm& comm, QTimer& polling)
    : m_comm(comm), m_polling(polling), m_pollingWasOn(polling.isActive()), m_threshold(comm.rThreshold())
{
    m_polling.stop();
    m_comm.setRThreshold(0);
}

PortLease::~PortLease()
{
    m_comm.setRThreshold(m_threshold);
    if (m_pollingWasOn)
        m_polling.start();
}

} // namespace window::assistant
