// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/port/quit_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace port {

namespace {

// Turns process signals into Qt signals: the handler writes the signal's number to a non-blocking
// pipe, and a socket notifier wakes the event loop to read it and emit it. The pipe and the saved
// handlers are globals because a signal handler receives no object pointer.
constexpr int kHandled[] = {SIGTERM, SIGINT, SIGHUP};

int g_pipe[2] = {-1, -1};
struct sigaction g_previous[sizeof kHandled / sizeof kHandled[0]];

// Async-signal-safe: one byte, the signal number, into the pipe; nothing else.
extern "C" void onSignal(int signalNumber)
{
    // The interrupted code may be about to read errno, which write can change.
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

QuitSignals::QuitSignals(bool quitLoop, QObject* parent) : QObject(parent), m_quitLoop(quitLoop)
{
    // An open pipe belongs to another instance; this one stays inactive, and its destructor then
    // touches nothing.
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (g_pipe[0] < 0)
            g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::onPipeReadable);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: a program stuck before its loop turns still ends on the second signal.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (std::size_t i = 0; i < std::size(kHandled); ++i)
        ::sigaction(kHandled[i], &action, &g_previous[i]);
}

QuitSignals::~QuitSignals()
{
    if (!m_notifier)
        return;
    // Handlers go back before the pipe closes, so onSignal cannot write to a closed or reused
    // descriptor.
    for (std::size_t i = 0; i < std::size(kHandled); ++i)
        ::sigaction(kHandled[i], &g_previous[i], nullptr);
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void QuitSignals::onPipeReadable()
{
    char bytes[16];
    ssize_t n;
    // Reads until the pipe is empty, when the non-blocking read returns -1 instead of stalling the
    // loop.
    while ((n = ::read(g_pipe[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            const int signalNumber = static_cast<unsigned char>(bytes[i]);
            if (m_received == 0)
                m_received = signalNumber;
            emit received(signalNumber);
        }
    }
    if (m_quitLoop && m_received != 0)
        QCoreApplication::quit();
}

} // namespace port
