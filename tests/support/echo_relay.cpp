// SPDX-License-Identifier: GPL-3.0-or-later
#include "echo_relay.h"

#include "sim/serial_line.h"

#include <algorithm>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Raw mode keeps the terminal from echoing, translating or holding back bytes, which would alter a
// binary exchange. A descriptor that is no terminal fails tcgetattr and is left as it is.
void makeRaw(int fd)
{
    termios tio{};
    if (tcgetattr(fd, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(fd, TCSANOW, &tio);
    }
}

// Both ends are opened non-blocking, so a write may take only part of the bytes or none. Of 8
// bytes with 5 taken, the next round offers the last 3. A full buffer is waited on for up to 100
// ms before each new try; another error gives false.
bool writeAll(int fd, const char* bytes, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, static_cast<size_t>(size));
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            pollfd out{fd, POLLOUT, 0};
            ::poll(&out, 1, 100);
            continue;
        }
        if (n <= 0)
            return false;
        bytes += n;
        size -= n;
    }
    return true;
}

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

EchoRelay::EchoRelay(const std::string& device, long echoedBytes) : m_echoLeft(echoedBytes)
{
    m_master = sim::openUnclaimedPseudoTerminal(O_NONBLOCK, m_slavePath);
    if (m_master < 0)
        return;
    makeRaw(m_master);
    m_device = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    // Either failure returns before the thread exists, which is what keeps ok() false. Descriptors
    // opened so far stay in their members for the destructor to close.
    if (m_device < 0 || ::pipe(m_wake) != 0)
        return;
    makeRaw(m_device);
    // Started last, because run() uses the descriptors without a lock and they must all be set by
    // then.
    m_worker = std::thread([this] { run(); });
}

EchoRelay::~EchoRelay()
{
    if (m_worker.joinable()) {
        const char c = 1;
        // The worker sleeps in a poll without time limit, so the join below would never return
        // without this byte.
        [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &c, 1);
        m_worker.join();
    }
    closeFd(m_master);
    closeFd(m_device);
    closeFd(m_wake[0]);
    closeFd(m_wake[1]);
}

void EchoRelay::run()
{
    char buffer[512];
    for (;;) {
        pollfd fds[3] = {{m_master, POLLIN, 0}, {m_device, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Looked at before the data, so a stop request wins over bytes still waiting to be
        // relayed.
        if (fds[2].revents)
            return;
        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            // The adapter hears what it sends before the sensor gets it.
            const ssize_t echoed = m_echoLeft < 0 ? n : std::min<ssize_t>(n, m_echoLeft);
            // With 10 left and two reads of 8 bytes, the first echoes 8 and leaves 2, the second
            // echoes 2 and leaves 0; later reads echo nothing. The device still gets all 8 each
            // time.
            if (m_echoLeft >= 0 && n > 0)
                m_echoLeft -= echoed;
            if (n > 0 && (echoed <= 0 || writeAll(m_master, buffer, echoed)))
                writeAll(m_device, buffer, n);
        }
        if (fds[1].revents & POLLIN) {
            const ssize_t n = ::read(m_device, buffer, sizeof buffer);
            if (n > 0)
                writeAll(m_master, buffer, n);
        }
        // A side that hung up (the tool closed its end for a moment) is waited on, not spun on.
        if ((fds[0].revents | fds[1].revents) & (POLLHUP | POLLERR) &&
            !((fds[0].revents | fds[1].revents) & POLLIN)) {
            // poll reports a hang-up at once, whatever was asked for, so the loop would otherwise
            // run without rest. Sleeping on the wake pipe gives a 20 ms pause that the destructor
            // can still cut short.
            pollfd wake{m_wake[0], POLLIN, 0};
            if (::poll(&wake, 1, 20) > 0)
                return;
        }
    }
}
