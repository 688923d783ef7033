// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A minimal Modbus master for the simulator's tests: raw termios, whole frames written at once,
// answers read with a poll timeout. It uses the simulator's CRC, which crc16 tests check against
// frames computed by an independent implementation.

#include "sim/crc16.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace simtest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes withCrc(Bytes frame)
{
    const std::uint16_t crc = sim::crc16(frame.data(), frame.size());
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    return frame;
}

inline Bytes readRequest(std::uint8_t address, int first, int count)
{
    return withCrc({address, 3, std::uint8_t(first >> 8), std::uint8_t(first), std::uint8_t(count >> 8),
                    std::uint8_t(count)});
}

inline Bytes writeRequest(std::uint8_t address, int reg, int value)
{
    return withCrc({address, 6, std::uint8_t(reg >> 8), std::uint8_t(reg), std::uint8_t(value >> 8),
                    std::uint8_t(value)});
}

class Master
{
public:
    explicit Master(const std::string& path)
    {
        m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0)
            return;
        termios t{};
        ::tcgetattr(m_fd, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(m_fd, TCSANOW, &t);
    }
    // The far end of a new pseudo-terminal pair, whose slave side a program serves as a device.
    // Its settings are left alone: on a pseudo-terminal's master they would set the slave's.
    Master()
    {
        m_fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        char name[256];
        if (m_fd >= 0 &&
            (::grantpt(m_fd) != 0 || ::unlockpt(m_fd) != 0 || ::ptsname_r(m_fd, name, sizeof name) != 0)) {
            ::close(m_fd);
            m_fd = -1;
        }
        if (m_fd >= 0)
            m_devicePath = name;
    }
    ~Master()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Master(const Master&) = delete;
    Master& operator=(const Master&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // The slave side of a pair made by Master().
    const std::string& devicePath() const { return m_devicePath; }

    bool send(const Bytes& frame)
    {
        return ::write(m_fd, frame.data(), frame.size()) == ssize_t(frame.size());
    }

    // Reads until `size` bytes arrived or nothing came for `quietMs`; generous bounds, not timing checks.
    Bytes receive(std::size_t size = 256, int quietMs = 1000)
    {
        Bytes got;
        while (got.size() < size) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, quietMs) <= 0)
                break;
            if (p.revents & (POLLHUP | POLLERR)) {
                m_hungUp = true;
                if (!(p.revents & POLLIN))
                    break;
            }
            std::uint8_t buf[256];
            const ssize_t n = ::read(m_fd, buf, std::min(sizeof buf, size - got.size()));
            if (n <= 0) {
                m_hungUp = true;
                break;
            }
            got.insert(got.end(), buf, buf + n);
        }
        return got;
    }

    // Reads until what arrived ends with `tail` or nothing came for `quietMs`: a following request's
    // answer as the marker that everything before it is in.
    Bytes receiveUntil(const Bytes& tail, int quietMs = 2000)
    {
        Bytes got;
        while (got.size() < tail.size() ||
               !std::equal(tail.begin(), tail.end(), got.end() - long(tail.size()))) {
            const Bytes more = receive(1, quietMs);
            if (more.empty())
                break;
            got.insert(got.end(), more.begin(), more.end());
        }
        return got;
    }

    // Whatever arrives until the line has been quiet for `quietMs`.
    Bytes drain(int quietMs = 150) { return receive(4096, quietMs); }

    Bytes transact(const Bytes& request, std::size_t answerSize)
    {
        send(request);
        return receive(answerSize);
    }

    bool hungUp() const { return m_hungUp; }

private:
    int m_fd = -1;
    bool m_hungUp = false;
    std::string m_devicePath;
};

} // namespace simtest
