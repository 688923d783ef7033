// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/listen_socket.h"

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace station {

namespace {

// Opens a non-blocking TCP listening socket on a numeric address and reports the descriptor with
// the port actually bound, or an error text. On failure no descriptor stays open.
constexpr int kBacklog = 64;

} // namespace

ListenSocket listenOn(const QString& host, std::uint16_t port)
{
    ListenSocket result;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // Host and port must be numeric, so no name lookup can block here; a host name ends in the
    // error below.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
    addrinfo* found = nullptr;
    const int resolved =
        ::getaddrinfo(host.toLatin1().constData(), QByteArray::number(port).constData(), &hints, &found);
    if (resolved != 0) {
        result.error = QStringLiteral("%1: %2").arg(host, QString::fromLocal8Bit(gai_strerror(resolved)));
        return result;
    }
    const int fd =
        ::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, found->ai_protocol);
    // errno is saved at once, because the clean-up calls that follow may change it.
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd, found->ai_addr, found->ai_addrlen) != 0 || ::listen(fd, kBacklog) != 0)
            error = errno;
    }
    ::freeaddrinfo(found);
    if (error != 0) {
        if (fd >= 0)
            ::close(fd);
        result.error = QString::fromLocal8Bit(std::strerror(error));
        return result;
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    // Read back from the socket because a requested port 0 lets the system choose one. The port's
    // place depends on the address family, and it comes in network byte order.
    result.port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                                    : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    result.fd = fd;
    return result;
}

} // namespace station
