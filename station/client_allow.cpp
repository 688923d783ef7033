// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/client_allow.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

namespace station {

namespace {

constexpr int kMappedPrefix = 96; // ::ffff:0:0/96 holds the IPv4 addresses

std::array<std::uint8_t, 16> mapped(const in_addr& v4)
{
    std::array<std::uint8_t, 16> bytes{};
    bytes[10] = 0xFF;
    bytes[11] = 0xFF;
    std::memcpy(bytes.data() + 12, &v4, 4);
    return bytes;
}

bool samePrefix(const std::array<std::uint8_t, 16>& a, const std::array<std::uint8_t, 16>& b, int prefix)
{
    for (int bit = 0; bit < prefix; bit += 8) {
        const int bits = std::min(8, prefix - bit);
        const auto mask = static_cast<std::uint8_t>(0xFF << (8 - bits));
        if ((a[static_cast<std::size_t>(bit / 8)] & mask) != (b[static_cast<std::size_t>(bit / 8)] & mask))
            return false;
    }
    return true;
}

} // namespace

ClientAllow::ClientAllow()
{
    m_networks.push_back(*parseNetwork(QStringLiteral("127.0.0.0/8")));
    m_networks.push_back(*parseNetwork(QStringLiteral("::1")));
}

std::optional<ClientAllow::Network> ClientAllow::parseNetwork(const QString& text)
{
    const QString trimmed = text.trimmed();
    const qsizetype slash = trimmed.indexOf(QLatin1Char('/'));
    const QByteArray address = (slash < 0 ? trimmed : trimmed.left(slash)).toLatin1();
    Network network;
    int maximum = 128;
    in_addr v4{};
    in6_addr v6{};
    if (::inet_pton(AF_INET, address.constData(), &v4) == 1) {
        network.bytes = mapped(v4);
        maximum = 32;
    } else if (::inet_pton(AF_INET6, address.constData(), &v6) == 1) {
        std::memcpy(network.bytes.data(), &v6, 16);
    } else {
        return std::nullopt;
    }
    int prefix = maximum;
    if (slash >= 0) {
        const QString digits = trimmed.mid(slash + 1);
        bool ok = false;
        prefix = digits.toInt(&ok);
        if (!ok || digits.isEmpty() || !digits.front().isDigit() || prefix < 0 || prefix > maximum)
            return std::nullopt;
    }
    network.prefix = maximum == 32 ? kMappedPrefix + prefix : prefix;
    return network;
}

std::optional<ClientAllow> ClientAllow::parse(const QStringList& networks, QString& notNetwork)
{
    ClientAllow allow;
    allow.m_networks.clear();
    for (const QString& text : networks) {
        const std::optional<Network> network = parseNetwork(text);
        if (!network) {
            notNetwork = text;
            return std::nullopt;
        }
        allow.m_networks.push_back(*network);
    }
    return allow;
}

bool ClientAllow::operator==(const ClientAllow& other) const
{
    return m_networks == other.m_networks;
}

bool ClientAllow::allows(const sockaddr* address) const
{
    std::array<std::uint8_t, 16> bytes{};
    if (address->sa_family == AF_INET) {
        sockaddr_in v4;
        std::memcpy(&v4, address, sizeof v4);
        bytes = mapped(v4.sin_addr);
    } else if (address->sa_family == AF_INET6) {
        sockaddr_in6 v6;
        std::memcpy(&v6, address, sizeof v6);
        std::memcpy(bytes.data(), &v6.sin6_addr, 16);
    } else {
        return false;
    }
    for (const Network& network : m_networks) {
        if (samePrefix(bytes, network.bytes, network.prefix))
            return true;
    }
    return false;
}

} // namespace station
