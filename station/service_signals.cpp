// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/service_signals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace station {

namespace {

// Turns SIGTERM, SIGINT and SIGHUP into Qt signals. The constructor blocks this set and reads it
// through a signalfd watched by the event loop, so receivers run as ordinary slots, free of the
// limits of a signal handler. The destructor unblocks the same set.
sigset_t handledSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

} // namespace

ServiceSignals::ServiceSignals(QObject* parent) : QObject(parent)
{
    const sigset_t set = handledSignals();
    // Blocked in every thread made from now on (Paho's too), so only the signalfd sees them.
    if (::pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0)
        return;
    m_fd = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (m_fd < 0)
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ServiceSignals::onReadable);
}

ServiceSignals::~ServiceSignals()
{
    if (m_fd >= 0)
        ::close(m_fd);
    const sigset_t set = handledSignals();
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void ServiceSignals::onReadable()
{
    signalfd_siginfo info;
    // Several signals may wait behind one activation, so it reads until none is left; the
    // descriptor is non-blocking, so the last read fails instead of hanging the loop.
    while (::read(m_fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        if (info.ssi_signo == SIGHUP)
            emit reload();
        else
            emit terminate(static_cast<int>(info.ssi_signo));
    }
}

} // namespace station
