// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/port/tcp_line.h"

#include "core/text/translated.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace port {

namespace {

// What one turn of the event loop takes from the socket: 64 kB.
constexpr int kChunksATurn = 16;
// A device server that takes no frame of a few hundred bytes for this long has gone.
constexpr int kWriteStallMs = 5000;

// receive(): the device server ended the connection.
constexpr int kClosedByPeer = -1;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Waits for `events` on `fd` up to `timeoutMs`; false on a time-out.
bool waitFor(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const int left = timeoutMs < 0 ? -1 : std::max(0, timeoutMs - static_cast<int>(clock.elapsed()));
        const int n = ::poll(&p, 1, left);
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

} // namespace

std::unique_ptr<TcpLine> TcpLine::connectTo(const QString& host, std::uint16_t port, int timeoutMs,
                                            ConnectFailure& failure)
{
    const int fd = connectSocket(host, port, timeoutMs, failure);
    return fd < 0 ? nullptr : adopt(fd);
}

std::unique_ptr<TcpLine> TcpLine::adopt(int fd)
{
    auto line = std::make_unique<TcpLine>();
    line->attach(fd);
    return line;
}

void TcpLine::connectInBackground(const QString& host, std::uint16_t port, int timeoutMs, QObject* context,
                                  std::function<void(int fd, const ConnectFailure& failure)> done)
{
    QPointer<QObject> receiver(context);
    std::thread([receiver, host, port, timeoutMs, done = std::move(done)] {
        ConnectFailure failure;
        const int fd = connectSocket(host, port, timeoutMs, failure);
        // Through the application object: `context` may go while this thread runs, and a call
        // queued on an object that is gone would be lost with the socket in it.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) {
            if (fd >= 0)
                ::close(fd);
            return;
        }
        QMetaObject::invokeMethod(
            app,
            [receiver, fd, failure, done] {
                if (!receiver) {
                    if (fd >= 0)
                        ::close(fd);
                    return;
                }
                done(fd, failure);
            },
            Qt::QueuedConnection);
    }).detach();
}

int TcpLine::connectSocket(const QString& host, std::uint16_t port, int timeoutMs, ConnectFailure& failure)
{
    failure = ConnectFailure{};
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int resolved =
        ::getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &found);
    if (resolved != 0) {
        failure.reason =
            resolved == EAI_SYSTEM ? systemReason(errno) : QString::fromLocal8Bit(gai_strerror(resolved));
        return -1;
    }
    std::unique_ptr<addrinfo, void (*)(addrinfo*)> addresses(found, ::freeaddrinfo);

    QElapsedTimer clock;
    clock.start();
    int lastError = 0;
    bool timedOut = false;
    for (const addrinfo* a = addresses.get(); a; a = a->ai_next) {
        const int left = timeoutMs - static_cast<int>(clock.elapsed());
        if (left <= 0) {
            timedOut = true;
            break;
        }
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            lastError = errno;
            continue;
        }
        int error = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
        if (error == EINPROGRESS) {
            if (!waitFor(fd, POLLOUT, left)) {
                ::close(fd);
                timedOut = true;
                continue;
            }
            socklen_t length = sizeof error;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                error = errno;
        }
        if (error != 0) {
            ::close(fd);
            lastError = error;
            continue;
        }
        // A frame is small and the answer waits for it: send it at once.
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        return fd;
    }
    // An address that refused says more than one that did not answer in time.
    if (lastError != 0)
        failure.reason = systemReason(lastError);
    else
        failure.timedOut = timedOut;
    return -1;
}

TcpLine::TcpLine() = default;

void TcpLine::attach(int fd)
{
    close();
    m_received.clear();
    delete m_notifier;
    m_fd = fd;
    QIODevice::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    m_notifier = new QSocketNotifier(static_cast<qintptr>(m_fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TcpLine::onReadable);
}

TcpLine::~TcpLine()
{
    close();
}

qint64 TcpLine::bytesAvailable() const
{
    return m_received.size() + QIODevice::bytesAvailable();
}

bool TcpLine::waitForReadyRead(int msecs)
{
    if (m_fd < 0 || !waitFor(m_fd, POLLIN, msecs))
        return false;
    const qsizetype before = m_received.size();
    onReadable();
    return m_received.size() > before;
}

void TcpLine::close()
{
    if (m_fd < 0)
        return;
    m_notifier->setEnabled(false);
    QIODevice::close();
    ::close(m_fd);
    m_fd = -1;
}

qint64 TcpLine::readData(char* data, qint64 maxSize)
{
    const qint64 n = std::min<qint64>(maxSize, m_received.size());
    std::memcpy(data, m_received.constData(), static_cast<std::size_t>(n));
    m_received.remove(0, n);
    return n;
}

qint64 TcpLine::writeData(const char* data, qint64 size)
{
    qint64 done = 0;
    while (m_fd >= 0 && done < size) {
        const ssize_t n = ::send(m_fd, data + done, static_cast<std::size_t>(size - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(m_fd, POLLOUT, kWriteStallMs))
            continue;
        setErrorString(n < 0 && errno != EAGAIN && errno != EWOULDBLOCK
                           ? systemReason(errno)
                           : text::translated("CommandLine", "the device server takes nothing more"));
        return -1;
    }
    return done;
}

int TcpLine::receive()
{
    char chunk[4096];
    // A server that floods the line must not fill the memory: the rest waits for the next turn
    // of the event loop, after the master has taken this part.
    for (int chunks = 0; chunks < kChunksATurn;) {
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            m_received.append(chunk, static_cast<qsizetype>(n));
            ++chunks;
            continue;
        }
        if (n == 0)
            return kClosedByPeer;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : errno;
    }
    return 0;
}

void TcpLine::onReadable()
{
    if (m_fd < 0)
        return;
    const qsizetype before = m_received.size();
    const int end = receive();
    // What came before the end is an answer like any other: it is handed on first.
    if (m_received.size() > before)
        emit readyRead();
    if (end == 0 || m_fd < 0)
        return;
    close();
    if (end == kClosedByPeer)
        emit disconnected();
    else
        emit failed(systemReason(end));
}

} // namespace port
