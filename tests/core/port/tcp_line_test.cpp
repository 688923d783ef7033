// SPDX-License-Identifier: GPL-3.0-or-later
// The TCP line against a device server made of plain sockets: a flood is handed on
// in bounded parts, what came before a close comes first, a reset and a refusal say so, and a
// line connected in the background comes back on the same object after the server closed it.

#include "core/port/tcp_line.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "port_tcp_line_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// A listening socket on 127.0.0.1 and the one connection it accepts; `backlog` is how many
// connections the system takes for it before it accepts any.
class Server
{
public:
    explicit Server(int backlog = 1)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_listener, backlog) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~Server()
    {
        if (m_peer >= 0)
            ::close(m_peer);
        ::close(m_listener);
    }
    std::uint16_t port() const { return m_port; }
    int peer() const { return m_peer; }
    int accept()
    {
        m_peer = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        return m_peer;
    }
    // Ends the connection with a reset instead of an orderly close.
    void reset()
    {
        const linger now{1, 0};
        ::setsockopt(m_peer, SOL_SOCKET, SO_LINGER, &now, sizeof now);
        closePeer();
    }
    void closePeer()
    {
        ::close(m_peer);
        m_peer = -1;
    }

private:
    int m_listener = -1;
    int m_peer = -1;
    std::uint16_t m_port = 0;
};

class TcpLineTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { application(); }

    void SetUp() override
    {
        ASSERT_NE(m_server.port(), 0);
        port::TcpLine::ConnectFailure failure;
        m_line = port::TcpLine::connectTo(QStringLiteral("127.0.0.1"), m_server.port(), 2000, failure);
        ASSERT_TRUE(m_line) << failure.reason.toStdString();
        ASSERT_GE(m_server.accept(), 0);
    }

    // Runs the event loop until `done` or five seconds.
    template <typename Done> bool waitFor(Done done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        return done();
    }

    Server m_server;
    std::unique_ptr<port::TcpLine> m_line;
};

TEST_F(TcpLineTest, AFloodIsHandedOnInBoundedPartsAndWhole)
{
    // More than any socket buffer holds, sent as fast as the line takes it.
    constexpr int kTotal = 4 << 20;
    QByteArray sent(kTotal, Qt::Uninitialized);
    for (int i = 0; i < kTotal; ++i)
        sent[i] = static_cast<char>(i % 251);
    std::thread flood([this, &sent] {
        qsizetype done = 0;
        while (done < sent.size()) {
            const ssize_t n = ::send(m_server.peer(), sent.constData() + done,
                                     static_cast<std::size_t>(sent.size() - done), MSG_NOSIGNAL);
            if (n <= 0)
                return;
            done += n;
        }
    });
    QByteArray received;
    qint64 largestPart = 0;
    QObject::connect(m_line.get(), &QIODevice::readyRead, [&] {
        largestPart = std::max(largestPart, m_line->bytesAvailable());
        received += m_line->readAll();
    });
    const bool whole = waitFor([&] { return received.size() >= kTotal; });
    flood.join();
    ASSERT_TRUE(whole) << received.size() << " of " << kTotal << " bytes";
    EXPECT_TRUE(received == sent);
    EXPECT_LE(largestPart, 64 * 1024) << "one turn of the event loop took it all";
}

TEST_F(TcpLineTest, WhatCameBeforeTheCloseComesFirst)
{
    std::vector<QString> events;
    QObject::connect(m_line.get(), &QIODevice::readyRead,
                     [&] { events.push_back(QString::fromLatin1(m_line->readAll())); });
    QObject::connect(m_line.get(), &port::TcpLine::disconnected,
                     [&] { events.push_back(QStringLiteral("closed")); });
    QObject::connect(m_line.get(), &port::TcpLine::failed,
                     [&](const QString& why) { events.push_back(why); });
    ASSERT_EQ(m_line->write("\x01\x03", 2), 2);
    char request[2] = {};
    ASSERT_EQ(::recv(m_server.peer(), request, sizeof request, MSG_WAITALL), 2);
    ASSERT_EQ(::send(m_server.peer(), "answer", 6, MSG_NOSIGNAL), 6);
    m_server.closePeer();
    ASSERT_TRUE(waitFor([&] { return !m_line->isOpen(); }));
    EXPECT_EQ(events, (std::vector<QString>{QStringLiteral("answer"), QStringLiteral("closed")}));
}

TEST_F(TcpLineTest, AResetSaysSoAndClosesTheLine)
{
    QString why;
    bool closed = false;
    QObject::connect(m_line.get(), &port::TcpLine::failed, [&](const QString& reason) { why = reason; });
    QObject::connect(m_line.get(), &port::TcpLine::disconnected, [&] { closed = true; });
    m_server.reset();
    ASSERT_TRUE(waitFor([&] { return !why.isEmpty() || closed; }));
    EXPECT_EQ(why, QStringLiteral("Connection reset by peer"));
    EXPECT_FALSE(m_line->isOpen());
    EXPECT_EQ(m_line->write("\x01", 1), -1);
}

TEST(TcpLineConnect, AServerThatTakesNoMoreConnectionsTimesOut)
{
    // A listener whose queue is full drops further connection requests unanswered, as a device
    // server that hangs does.
    Server full(0);
    ASSERT_NE(full.port(), 0);
    std::vector<std::unique_ptr<port::TcpLine>> filling;
    port::TcpLine::ConnectFailure failure;
    for (int i = 0; i < 8 && !failure.timedOut; ++i) {
        auto line = port::TcpLine::connectTo(QStringLiteral("127.0.0.1"), full.port(), 300, failure);
        if (line)
            filling.push_back(std::move(line));
    }
    EXPECT_TRUE(failure.timedOut) << "every connection was taken: " << failure.reason.toStdString();
    EXPECT_TRUE(failure.reason.isEmpty());
    EXPECT_LT(filling.size(), 8u);
}

TEST(TcpLineConnect, ARefusalIsTheSystemsReason)
{
    std::uint16_t port = 0;
    {
        Server closed; // bound and then gone: nobody listens there
        port = closed.port();
    }
    port::TcpLine::ConnectFailure failure;
    EXPECT_FALSE(port::TcpLine::connectTo(QStringLiteral("127.0.0.1"), port, 2000, failure));
    EXPECT_FALSE(failure.timedOut);
    EXPECT_EQ(failure.reason, QStringLiteral("Connection refused"));
    EXPECT_FALSE(port::TcpLine::connectTo(QStringLiteral("no.such.host.invalid"), 502, 2000, failure));
    EXPECT_FALSE(failure.reason.isEmpty());
}

TEST_F(TcpLineTest, AConnectionMadeInTheBackgroundReopensTheSameLine)
{
    QObject context;
    QIODevice* held = m_line.get(); // as the calibration assistant holds the window's device
    QByteArray received;
    int closes = 0;
    QObject::connect(m_line.get(), &QIODevice::readyRead, [&] { received += m_line->readAll(); });
    QObject::connect(m_line.get(), &port::TcpLine::disconnected, [&] { ++closes; });
    m_server.closePeer();
    ASSERT_TRUE(waitFor([&] { return closes == 1; }));

    int connected = -2;
    port::TcpLine::connectInBackground(QStringLiteral("127.0.0.1"), m_server.port(), 2000, &context,
                                       [&](int fd, const port::TcpLine::ConnectFailure&) { connected = fd; });
    ASSERT_GE(m_server.accept(), 0);
    ASSERT_TRUE(waitFor([&] { return connected != -2; }));
    ASSERT_GE(connected, 0);
    m_line->attach(connected);
    EXPECT_TRUE(held->isOpen());
    ASSERT_EQ(held->write("\x03", 1), 1);
    char request = 0;
    ASSERT_EQ(::recv(m_server.peer(), &request, 1, MSG_WAITALL), 1);
    EXPECT_EQ(request, '\x03');
    ASSERT_EQ(::send(m_server.peer(), "again", 5, MSG_NOSIGNAL), 5);
    ASSERT_TRUE(waitFor([&] { return received == "again"; }));
    m_server.closePeer();
    ASSERT_TRUE(waitFor([&] { return closes == 2; }));
}

TEST_F(TcpLineTest, AConnectionWhoseAskerWentIsClosed)
{
    bool called = false;
    {
        QObject context;
        port::TcpLine::connectInBackground(QStringLiteral("127.0.0.1"), m_server.port(), 2000, &context,
                                           [&](int, const port::TcpLine::ConnectFailure&) { called = true; });
    }
    m_server.closePeer();
    ASSERT_GE(m_server.accept(), 0);
    // The server sees the connection end once the answer reached the event loop and found no one.
    char byte = 0;
    ssize_t n = -1;
    ASSERT_TRUE(waitFor([&] {
        n = ::recv(m_server.peer(), &byte, 1, MSG_DONTWAIT);
        return n == 0;
    }));
    EXPECT_FALSE(called);
}

} // namespace
