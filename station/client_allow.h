// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which clients a listener of the station serves: a list of networks (CIDR, IPv4 and IPv6). A
// client outside every one is closed at once. Without a list only the machine itself is served
// (127.0.0.0/8 and ::1), whatever address the listener is on.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct sockaddr;

namespace station {

class ClientAllow
{
public:
    // The machine itself alone.
    ClientAllow();

    // The networks "10.0.0.0/8", "192.168.1.7" (a single address), "fd00::/8", "::1"; nothing,
    // with `notNetwork` set to the first entry that is no network (the caller words the refusal).
    static std::optional<ClientAllow> parse(const QStringList& networks, QString& notNetwork);

    // Whether a client at this address is served; an IPv4 client on an IPv6 socket
    // (::ffff:a.b.c.d) is taken as the IPv4 address it is.
    bool allows(const sockaddr* address) const;

    bool operator==(const ClientAllow& other) const;

private:
    struct Network
    {
        std::array<std::uint8_t, 16> bytes{}; // IPv4 as ::ffff:a.b.c.d
        int prefix = 0;                       // of the 128 bits
        bool operator==(const Network& other) const { return bytes == other.bytes && prefix == other.prefix; }
    };
    static std::optional<Network> parseNetwork(const QString& text);

    std::vector<Network> m_networks;
};

} // namespace station
