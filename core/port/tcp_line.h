// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A TCP connection to an RS-485 device server as a byte device, on the operating system's sockets
// and Qt Core's socket notifier. Qt Network would do the same, but loading it and the libraries
// it brings (Kerberos, a proxy resolver) is a millisecond and more at every start of a command
// that only reads one register over a serial line.

#include <QIODevice>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace port {

class TcpLine : public QIODevice
{
    Q_OBJECT

public:
    struct ConnectFailure
    {
        bool timedOut = false; // no address answered within the time
        QString reason;        // otherwise, in the operating system's words
    };

    // Connects to `host` (a name, an IPv4 or an IPv6 address) within `timeoutMs`, trying each
    // address the name has in turn; null and `failure` set when none takes the connection. A frame
    // goes out as soon as it is written (no Nagle delay).
    static std::unique_ptr<TcpLine> connectTo(const QString& host, std::uint16_t port, int timeoutMs,
                                              ConnectFailure& failure);
    // The blocking part of connectTo, for a thread of its own (a service with several lines must
    // not wait for one device server): the connected socket, or -1 and `failure` set. Uses no Qt
    // object.
    static int connectSocket(const QString& host, std::uint16_t port, int timeoutMs, ConnectFailure& failure);
    // A line on a socket connectSocket returned, on the calling thread; the line owns it.
    static std::unique_ptr<TcpLine> adopt(int fd);
    // connectSocket on a thread of its own, so that the caller's event loop goes on (a device server
    // that does not answer holds a window for the whole time-out otherwise). `done` runs on
    // `context`'s thread with the socket, or -1 and the failure; when `context` has gone by then,
    // the socket is closed and nothing runs.
    static void connectInBackground(const QString& host, std::uint16_t port, int timeoutMs, QObject* context,
                                    std::function<void(int fd, const ConnectFailure& failure)> done);

    // A line with no connection yet, for one that is connected and reconnected in place (attach):
    // whoever holds the device keeps the same object across a reconnect.
    TcpLine();
    // The line takes `fd` (from connectSocket), closing the connection it had.
    void attach(int fd);
    ~TcpLine() override;

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    // Every write is handed to the socket before it returns: nothing is left to wait for.
    bool waitForBytesWritten(int) override { return false; }
    bool waitForReadyRead(int msecs) override;
    void close() override;

signals:
    // The device server closed the connection; the device is closed.
    void disconnected();
    // The connection failed otherwise (reset, a write refused); the device is closed.
    void failed(const QString& reason);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    // Takes what the socket holds: 0 while the connection lasts, else how it ended (an errno, or
    // a negative value for an orderly close).
    int receive();
    void onReadable();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QByteArray m_received;
};

} // namespace port
