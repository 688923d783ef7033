// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/tcp_front.h"

#include "station/journal.h"
#include "station/line_share.h"
#include "station/listen_socket.h"

#include <QSocketNotifier>
#include <QTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace station {

namespace {

// A request is at most 260 bytes: more waiting unread than this is a flood.
constexpr int kMaxBuffered = 1024;
// Requests a client may have waiting for their answers (Modbus TCP lets a client send several
// before the first answer; an RTU client sends one).
constexpr int kMaxPending = 4;
// After the process ran out of file descriptors, accepting waits this long.
constexpr int kAcceptPauseMs = 200;

// The buffer fits the longest IPv6 text and its terminator. An address of another family leaves it
// zeroed, so the text is empty.
QString peerText(const sockaddr_storage& address)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
    else if (address.ss_family == AF_INET6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
    return QString::fromLatin1(text);
}

} // namespace

// One accepted connection, owning its descriptor, notifier and timer. Code that may run later
// holds the id and looks the client up again, since a cut-off destroys this object at once.
struct TcpFront::Client
{
    std::uint64_t id = 0;
    int fd = -1;
    QString peer;
    QSocketNotifier* notifier = nullptr;
    QTimer* partial = nullptr; // runs while a frame is begun
    QByteArray received;
    // Requests handed to the line and not yet answered; take() raises it and answer() lowers it.
    int pending = 0;

    ~Client()
    {
        // The notifier may be the one whose signal is being handled.
        notifier->setEnabled(false);
        // The notifier is disabled before the descriptor is closed, so it does not watch a number
        // the system may hand out again. deleteLater() lets a signal now being delivered return
        // first.
        notifier->deleteLater();
        partial->stop();
        partial->deleteLater();
        ::close(fd);
    }
};

TcpFront::TcpFront(LineShare& share, FrontSettings settings, QObject* parent)
    : QObject(parent), m_share(share), m_settings(std::move(settings))
{
}

TcpFront::~TcpFront()
{
    // Callbacks given to the share capture this front, so its clients are withdrawn there before
    // they are destroyed. The share is held by reference and must outlive the front.
    for (auto& [id, client] : m_clients)
        m_share.forget(id);
    m_clients.clear();
    if (m_listenFd >= 0)
        ::close(m_listenFd);
}

bool TcpFront::listen()
{
    const ListenSocket socket = listenOn(m_settings.host, m_settings.port);
    if (socket.fd < 0) {
        m_error = socket.error;
        return false;
    }
    m_listenFd = socket.fd;
    // The port comes from the socket, not the settings, where 0 asks for any free one.
    m_port = socket.port;
    m_acceptNotifier = new QSocketNotifier(static_cast<qintptr>(m_listenFd), QSocketNotifier::Read, this);
    connect(m_acceptNotifier, &QSocketNotifier::activated, this, &TcpFront::onAcceptable);
    return true;
}

void TcpFront::onAcceptable()
{
    // Takes waiting connections until accept4 fails. A refused one is accepted and then closed,
    // which removes it from the queue instead of leaving the notifier firing for it.
    for (;;) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        const int fd = ::accept4(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length,
                                 SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // The connection stays queued; without a pause the notifier would fire at once again.
                m_acceptNotifier->setEnabled(false);
                QTimer::singleShot(kAcceptPauseMs, this, [this] { m_acceptNotifier->setEnabled(true); });
            }
            break;
        }
        if (!m_settings.allow.allows(reinterpret_cast<const sockaddr*>(&address))) {
            ::close(fd);
            ++m_counts.refusedOutside;
            logLine(Priority::Notice, QStringLiteral("line %1: client %2 refused, outside the allow list")
                                          .arg(m_share.line().name, peerText(address)));
            emit countsChanged();
            continue;
        }
        // The count is read afresh on each pass, so a burst cannot exceed the limit: with
        // maxClients 8 and eight connected, the ninth is closed.
        if (clientCount() >= m_settings.maxClients) {
            ::close(fd);
            ++m_counts.refusedFull;
            emit countsChanged();
            continue;
        }
        // Answers are small single writes; without TCP_NODELAY the kernel could hold one back
        // while earlier data is unacknowledged.
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        auto client = std::make_unique<Client>();
        client->id = m_share.newClient();
        client->fd = fd;
        client->peer = peerText(address);
        // Neither the notifier nor the timer has a parent; the Client destructor disposes of both.
        client->notifier = new QSocketNotifier(static_cast<qintptr>(fd), QSocketNotifier::Read);
        client->partial = new QTimer;
        client->partial->setSingleShot(true);
        client->partial->setInterval(m_settings.partialFrameMs);
        const std::uint64_t id = client->id;
        // The handlers capture the id, not a pointer, so one that runs after the client is gone
        // finds nothing and returns.
        connect(client->notifier, &QSocketNotifier::activated, this, [this, id] { onReadable(id); });
        connect(client->partial, &QTimer::timeout, this, [this, id] { cutOff(id, "half a frame"); });
        m_clients.emplace(id, std::move(client));
        ++m_counts.accepted;
        emit countsChanged();
    }
}

void TcpFront::onReadable(std::uint64_t id)
{
    auto found = m_clients.find(id);
    if (found == m_clients.end())
        return;
    Client& client = *found->second;
    char chunk[512];
    // Reads at most 512 bytes a call, so one busy client does not hold the event thread; the
    // notifier fires again for what remains.
    const ssize_t n = ::recv(client.fd, chunk, sizeof chunk, 0);
    // Zero means the peer closed its side. That and a real socket error end the client with no
    // reason, so neither is logged nor counted as a cut-off.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        cutOff(id, nullptr);
        return;
    }
    if (n < 0)
        return;
    client.received.append(chunk, static_cast<qsizetype>(n));
    if (client.received.size() > kMaxBuffered) {
        cutOff(id, "a flood");
        return;
    }
    // One read may bring several frames, or the end of one and the start of the next, so frames
    // are taken until the scan needs more bytes.
    for (;;) {
        const FrontScan scan = m_settings.protocol == FrontSettings::Protocol::ModbusTcp
                                   ? scanMbap(client.received)
                                   : scanRtuRequest(client.received);
        // Once the bytes fit no frame there is no known place to resume, so the connection ends
        // instead of skipping ahead.
        if (scan.kind == FrontScan::Kind::Invalid) {
            cutOff(id, "no Modbus frame");
            return;
        }
        if (scan.kind == FrontScan::Kind::NeedMore)
            break;
        client.received.remove(0, scan.consumed);
        // With four requests unanswered, a fifth complete one ends the connection.
        if (client.pending >= kMaxPending) {
            cutOff(id, "a flood");
            return;
        }
        take(client, scan);
        // A refusal sent inside take() may fail and cut the client off, which leaves the reference
        // dangling. The lookup by id must come before client is touched again.
        if (m_clients.find(id) == m_clients.end())
            return;
    }
    // The timer is started only when idle, so a client trickling single bytes cannot keep
    // extending its deadline.
    if (client.received.isEmpty())
        client.partial->stop();
    else if (!client.partial->isActive())
        client.partial->start();
}

void TcpFront::take(Client& client, const FrontScan& request)
{
    // The verdict decides the path: no such station, refused here with an exception, or forwarded
    // to the line.
    const FrontVerdict verdict =
        judgeRequest(request.unit, request.pdu, m_settings.writes, m_share.line().hasStation);
    if (verdict.kind == FrontVerdict::Kind::NoStation) {
        // A device server's line has no gateway to answer for a missing sensor: it stays silent.
        if (m_settings.protocol == FrontSettings::Protocol::ModbusTcp)
            refuse(client, request, verdict.exceptionCode);
        return;
    }
    if (verdict.kind == FrontVerdict::Kind::Refuse) {
        refuse(client, request, verdict.exceptionCode);
        return;
    }
    // Counted before submit(), so the decrement in answer() has its match even if the callback
    // came at once.
    ++client.pending;
    ++m_counts.forwarded;
    const std::uint64_t id = client.id;
    const bool write = verdict.write;
    // The lambda keeps its own copy of the request, because the scan is gone when onReadable()
    // moves on, and answer() needs its unit and transaction to frame the reply.
    m_share.submit(id, verdict.expectation, [this, id, request, write](const modbus::Transaction& t) {
        answer(id, request, t, write);
    });
}

void TcpFront::answer(std::uint64_t id, const FrontScan& request, const modbus::Transaction& transaction,
                      bool write)
{
    using Status = modbus::Transaction::Status;
    // An exception from the sensor is an answer as well and is passed on unchanged.
    const bool answered = transaction.status == Status::Answered || transaction.status == Status::Exception;
    if (write) {
        // Register and value are big-endian after the function code: 06 0B 00 00 05 gives register
        // 2816 and value 5. The uint8_t casts stop a byte of 0x80 or more from being
        // sign-extended.
        const std::uint16_t reg = static_cast<std::uint16_t>(static_cast<std::uint8_t>(request.pdu[1]) << 8 |
                                                             static_cast<std::uint8_t>(request.pdu[2]));
        const std::uint16_t value = static_cast<std::uint16_t>(
            static_cast<std::uint8_t>(request.pdu[3]) << 8 | static_cast<std::uint8_t>(request.pdu[4]));
        // The write is logged before the check for a vanished client, so it leaves a trace with an
        // empty peer even then.
        auto found = m_clients.find(id);
        logLine(Priority::Notice,
                QStringLiteral("line %1: client %2 wrote %3 to register %4 of station %5: %6")
                    .arg(m_share.line().name, found != m_clients.end() ? found->second->peer : QString())
                    .arg(value)
                    .arg(reg)
                    .arg(request.unit)
                    .arg(transaction.status == Status::Answered ? QStringLiteral("done")
                         : transaction.status == Status::Exception
                             ? QStringLiteral("refused with exception %1").arg(transaction.exceptionCode)
                             : QStringLiteral("no answer")));
    }
    auto found = m_clients.find(id);
    if (found == m_clients.end())
        return;
    Client& client = *found->second;
    --client.pending;
    if (answered) {
        const QByteArray& frame = transaction.answer;
        // Drops the address byte in front and the two CRC bytes behind, leaving the PDU: a 7-byte
        // answer yields 4 bytes from offset 1. framed() then wraps it for the client's protocol.
        sendTo(client, framed(request, frame.mid(1, frame.size() - 3)));
    } else if (m_settings.protocol == FrontSettings::Protocol::ModbusTcp) {
        sendTo(client, framed(request, exceptionPdu(static_cast<std::uint8_t>(request.pdu[0]),
                                                    front_exception::GatewayTargetFailed)));
    }
    // Over RTU a sensor that did not answer is silence, as on the line itself.
}

void TcpFront::refuse(Client& client, const FrontScan& request, std::uint8_t code)
{
    // An empty PDU has no function code to echo, so 0 stands in for it.
    ++m_counts.refused;
    sendTo(client,
           framed(request,
                  exceptionPdu(static_cast<std::uint8_t>(request.pdu.isEmpty() ? 0 : request.pdu[0]), code)));
}

QByteArray TcpFront::framed(const FrontScan& request, const QByteArray& pdu) const
{
    return m_settings.protocol == FrontSettings::Protocol::ModbusTcp
               ? mbapFrame(request.transaction, request.unit, pdu)
               : rtuFrame(request.unit, pdu);
}

void TcpFront::sendTo(Client& client, const QByteArray& bytes)
{
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the process; MSG_DONTWAIT keeps a full socket from stalling the event thread.
    // Since this may cut the client off, callers must not use their reference afterwards.
    const ssize_t n = ::send(client.fd, bytes.constData(), static_cast<std::size_t>(bytes.size()),
                             MSG_NOSIGNAL | MSG_DONTWAIT);
    // An answer is a few bytes: a client whose socket cannot take them reads nothing.
    if (n != bytes.size())
        cutOff(client.id, n < 0 && errno != EAGAIN && errno != EWOULDBLOCK ? nullptr : "answers left unread");
}

void TcpFront::cutOff(std::uint64_t id, const char* why)
{
    auto found = m_clients.find(id);
    if (found == m_clients.end())
        return;
    // A null reason marks an ordinary end of the connection: no log line and no cutOff count,
    // though countsChanged still follows as clientCount() drops.
    if (why) {
        ++m_counts.cutOff;
        logLine(Priority::Notice,
                QStringLiteral("line %1: client %2 cut off: %3")
                    .arg(m_share.line().name, found->second->peer, QString::fromLatin1(why)));
    }
    // The share forgets the id first; erasing then runs the destructor, which closes the socket
    // and invalidates any Client reference still held.
    m_share.forget(id);
    m_clients.erase(found);
    emit countsChanged();
}

} // namespace station
