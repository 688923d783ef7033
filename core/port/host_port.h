// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// HOST:PORT as an operator types it for a device server, said once for every front end: a name
// or an IPv4 address, or an IPv6 address in brackets ([::1]:4001), and a port from 1 to 65535.

#include <QString>

#include <cstdint>
#include <optional>

namespace port {

struct HostPort
{
    QString host; // without brackets
    std::uint16_t port = 0;

    // "127.0.0.1:4001", "[::1]:4001": how the line is named wherever it is shown or remembered.
    QString name() const;
    bool operator==(const HostPort& other) const { return host == other.host && port == other.port; }
};

// What is wrong with a HOST:PORT.
enum class HostPortProblem
{
    None,
    Brackets, // a bracket without its pair, or an IPv6 address without brackets
    NoColon,  // no ':' before the port
    NoHost,
    BadHost, // a character no host name or address has (a space, a slash, a shell's ';')
    Port     // not a whole number from 1 to 65535
};

// Reads `text`; `problem`, when given, says why nothing came back.
std::optional<HostPort> parseHostPort(const QString& text, HostPortProblem* problem = nullptr);

} // namespace port
