// SPDX-License-Identifier: GPL-3.0-or-later
#include "raw_line.h"

#include "sim/serial_line.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

RawLine::RawLine()
{
    m_master = sim::openUnclaimedPseudoTerminal(0, m_slavePath);
    if (m_master < 0)
        return;
    // Raw mode, so that the bytes pass unchanged in both directions and the terminal does not echo
    // what send() writes.
    termios tio{};
    if (tcgetattr(m_master, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(m_master, TCSANOW, &tio);
    }
}

RawLine::~RawLine()
{
    hangUp();
}

// Asks only for what is missing: after 3 bytes it wants 5 more, then 0, which ends the reading.
// Bytes beyond the eighth stay in the terminal for the next call.
QByteArray RawLine::readFrame(int timeoutMs)
{
    return collect([](const QByteArray& sent) { return 8 - sent.size(); }, timeoutMs);
}

// The test looks at the tail of everything gathered so far, so an `end` split over two reads is
// still found. An empty `end` matches at once and reads nothing.
QByteArray RawLine::readUntil(const QByteArray& end, int timeoutMs)
{
    return collect([&end](const QByteArray& sent) -> qsizetype { return sent.endsWith(end) ? 0 : 4096; },
                   timeoutMs);
}

QByteArray RawLine::collect(const std::function<qsizetype(const QByteArray&)>& wanted, int timeoutMs)
{
    QByteArray sent;
    // One deadline covers the whole collection, so bytes that trickle in do not extend the time.
    QDeadlineTimer deadline(timeoutMs);
    for (qsizetype want = wanted(sent); m_master >= 0 && want > 0; want = wanted(sent)) {
        pollfd pfd{m_master, POLLIN, 0};
        if (poll(&pfd, 1, static_cast<int>(deadline.remainingTime())) <= 0 || !(pfd.revents & POLLIN))
            break;
        char buffer[4096];
        const ssize_t n =
            ::read(m_master, buffer, static_cast<size_t>(std::min<qsizetype>(want, sizeof buffer)));
        if (n <= 0)
            break;
        sent.append(buffer, static_cast<qsizetype>(n));
    }
    return sent;
}

void RawLine::send(const QByteArray& bytes)
{
    qsizetype done = 0;
    // A write may take only part of the bytes, so it goes on from `done`. On a closed line nothing
    // is sent.
    while (m_master >= 0 && done < bytes.size()) {
        const ssize_t n = write(m_master, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
}

void RawLine::hangUp()
{
    if (m_master >= 0)
        close(m_master);
    // Marks the line closed for ok(), collect() and send(), and keeps the destructor from closing
    // the descriptor twice after an explicit hangUp().
    m_master = -1;
}
