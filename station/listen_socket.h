// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A listening TCP socket for the station's listeners, on the operating system's sockets as the
// command line's TCP line is (the core links no Qt Network).

#include <QString>
#include <cstdint>

namespace station {

struct ListenSocket
{
    int fd = -1;            // non-blocking, closed on exec; -1 when the listen failed
    std::uint16_t port = 0; // the port it took (the one asked for, or the system's choice for 0)
    QString error;          // why it failed, in the operating system's words
};

// Listens on `host` (a numeric IPv4 or IPv6 address) and `port`, 0 for any free port.
ListenSocket listenOn(const QString& host, std::uint16_t port);

} // namespace station
