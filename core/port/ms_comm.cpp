// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/port/ms_comm.h"

#include "core/port/tcp_line.h"
#include "core/text/translated.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#ifndef Q_OS_WIN
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace port {

namespace {

// How long a line that echoes stays quiet after one copy of a write before the copy counts as the
// answer (the adapter did not echo this time): a sensor's turnaround, with room to spare.
constexpr int kCopyQuietMs = 150;

// The rates the component accepts, as a classic serial control does.
constexpr int kRates[] = {110,   300,   600,   1200,  2400,  4800,   9600,   14400,
                          19200, 28800, 38400, 56000, 57600, 115200, 128000, 256000};

} // namespace

MSComm::MSComm(QObject* parent) : QObject(parent)
{
    connect(&m_port, &QSerialPort::readyRead, this, &MSComm::onReadyRead);
    m_watch.setAwaitReturn(true);
    connect(&m_watch, &DeviceWatch::lost, this, &MSComm::onLost);
    connect(&m_watch, &DeviceWatch::returned, this, &MSComm::onReturned);
    m_reconnect.setSingleShot(true);
    connect(&m_reconnect, &QTimer::timeout, this, &MSComm::reconnect);
    m_copyQuiet.setSingleShot(true);
    connect(&m_copyQuiet, &QTimer::timeout, this, [this] {
        // Nothing followed the one copy: no echo came before it, so it is the write's answer.
        m_awaitedEcho.clear();
        onReadyRead();
    });
}

MSComm::~MSComm()
{
    m_port.disconnect(this);
    m_watch.disconnect(this);
    if (m_port.isOpen())
        m_port.close();
    if (m_tcp) {
        m_tcp->disconnect(this);
        m_tcp->close();
    }
}

QIODevice& MSComm::line()
{
    if (m_network)
        return *m_tcp;
    return m_port;
}

const QIODevice& MSComm::line() const
{
    if (m_network)
        return *m_tcp;
    return m_port;
}

QIODevice& MSComm::device()
{
    return line();
}

bool MSComm::setNetworkLine(const std::optional<HostPort>& network)
{
    if (portOpen())
        return false;
    stopAwaitingDevice();
    m_network = network;
    if (m_network && !m_tcp) {
        m_tcp = std::make_unique<TcpLine>();
        connect(m_tcp.get(), &QIODevice::readyRead, this, &MSComm::onReadyRead);
        connect(m_tcp.get(), &TcpLine::disconnected, this, [this] {
            onNetworkLost(text::translated("CommandLine", "the device server closed the connection"));
        });
        connect(m_tcp.get(), &TcpLine::failed, this, &MSComm::onNetworkLost);
    }
    return true;
}

QString MSComm::lineName() const
{
    return m_network ? m_network->name() : QStringLiteral("COM%1").arg(m_commPort);
}

void MSComm::stopAwaitingDevice()
{
    m_watch.stopWaiting();
    m_reconnect.stop();
    m_connecting = false;
    ++m_attempt;
}

bool MSComm::openNetworkLine()
{
    m_openFailure = PortOpenFailure{};
    TcpLine::ConnectFailure failure;
    const int fd = TcpLine::connectSocket(m_network->host, m_network->port, kConnectTimeoutMs, failure);
    if (fd < 0) {
        networkUnreachable(
            failure.timedOut
                ? text::translated("CommandLine", "no connection within %1 ms").arg(kConnectTimeoutMs)
                : failure.reason);
        return false;
    }
    m_tcp->attach(fd);
    return true;
}

void MSComm::networkUnreachable(const QString& reason)
{
    m_openFailure = PortOpenFailure{};
    m_openFailure.cause = PortOpenFailure::Cause::Unreachable;
    m_openFailure.device = m_network->name();
    m_openFailure.reason = reason;
}

void MSComm::onNetworkLost(const QString& reason)
{
    // Why it went is what a request meanwhile says, until it is back.
    if (m_network)
        networkUnreachable(reason);
    // Not from inside the socket's own signal: the line is closed already, the rest can wait a turn.
    if (m_reconnect.isActive() || m_connecting)
        return;
    onLost();
    m_reconnect.start(kReconnectMs);
}

void MSComm::reconnect()
{
    if (!m_network || portOpen())
        return;
    m_connecting = true;
    const unsigned attempt = ++m_attempt;
    TcpLine::connectInBackground(m_network->host, m_network->port, kConnectTimeoutMs, this,
                                 [this, attempt](int fd, const TcpLine::ConnectFailure&) {
                                     if (attempt != m_attempt || !m_network || portOpen()) {
                                         // An open or a close was asked for meanwhile: that choice stands.
                                         if (fd >= 0)
                                             ::close(fd);
                                         return;
                                     }
                                     m_connecting = false;
                                     if (fd < 0) {
                                         m_reconnect.start(kReconnectMs);
                                         return;
                                     }
                                     m_tcp->attach(fd);
                                     onReturned();
                                 });
}

void MSComm::onReturned()
{
    m_openFailure = PortOpenFailure{};
    m_echo = Echo::Undecided;
    m_awaitedEcho.clear();
    m_copyQuiet.stop();
    emit portReturned();
}

QString MSComm::devicePath(int port)
{
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(port);
#else
    const QByteArray overrideName = "TR58H61_COM" + QByteArray::number(port);
    const QByteArray overridePath = qgetenv(overrideName.constData());
    if (!overridePath.isEmpty())
        return QString::fromLocal8Bit(overridePath);
    const QString usb = QStringLiteral("/dev/ttyUSB%1").arg(port - 1);
    if (QFileInfo::exists(usb))
        return usb;
    const QString acm = QStringLiteral("/dev/ttyACM%1").arg(port - 1);
    if (QFileInfo::exists(acm))
        return acm;
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
#endif
}

QStringList MSComm::lockFileCandidates(const QString& device)
{
    return port::lockFileCandidates(device);
}

bool MSComm::supportsRate(int rate)
{
    return std::find(std::begin(kRates), std::end(kRates), rate) != std::end(kRates);
}

bool MSComm::setCommPort(int port)
{
    if (portOpen() || port < 1 || port > 255)
        return false;
    m_commPort = port;
    return true;
}

bool MSComm::setSettings(const QString& settings)
{
    const QStringList parts = settings.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const int rate = parts[0].trimmed().toInt(&ok);
    if (!ok || !supportsRate(rate))
        return false;
    const QString parity = parts[1].trimmed().toUpper();
    QSerialPort::Parity newParity;
    if (parity == QLatin1String("N"))
        newParity = QSerialPort::NoParity;
    else if (parity == QLatin1String("E"))
        newParity = QSerialPort::EvenParity;
    else if (parity == QLatin1String("O"))
        newParity = QSerialPort::OddParity;
    else
        return false;
    const int dataBits = parts[2].trimmed().toInt(&ok);
    if (!ok || dataBits < 5 || dataBits > 8)
        return false;
    const QString stop = parts[3].trimmed();
    QSerialPort::StopBits newStop;
    if (stop == QLatin1String("1"))
        newStop = QSerialPort::OneStop;
    else if (stop == QLatin1String("2"))
        newStop = QSerialPort::TwoStop;
    else
        return false;

    m_baudRate = rate;
    m_parity = newParity;
    m_dataBits = static_cast<QSerialPort::DataBits>(dataBits);
    m_stopBits = newStop;
    m_watch.setSettings(lineSettings());
    if (m_port.isOpen())
        applyLineSettings(m_port, lineSettings());
    return true;
}

LineSettings MSComm::lineSettings() const
{
    return LineSettings{m_baudRate, m_parity, m_dataBits, m_stopBits};
}

bool MSComm::portOpen() const
{
    return line().isOpen();
}

bool MSComm::setPortOpen(bool open)
{
    stopAwaitingDevice(); // asked for now: no device that comes back opens behind it
    m_echo = Echo::Undecided;
    m_awaitedEcho.clear();
    m_copyQuiet.stop();
    if (!open) {
        if (portOpen())
            line().close();
        return true;
    }
    if (portOpen())
        return false;
    if (m_network)
        return openNetworkLine();
    const QString device = devicePath(m_commPort);
    m_openFailure = openSerialDevice(m_port, device, lineSettings());
    if (m_openFailure.failed())
        return false;
    m_watch.watch(device, lineSettings());
    return true;
}

PortOpenFailure MSComm::explainOpenFailure(const QString& device, const QSerialPort& port)
{
    return port::explainOpenFailure(device, port);
}

bool MSComm::errorMeansDeviceGone(const QSerialPort& port, QSerialPort::SerialPortError error,
                                  bool duringWrite, const QString& device)
{
    return port::errorMeansDeviceGone(port, error, duringWrite, device);
}

bool MSComm::setInputMode(int mode)
{
    if (mode != 0 && mode != 1)
        return false;
    return true;
}

bool MSComm::setInputLen(int length)
{
    if (length < 0)
        return false;
    m_inputLen = length;
    return true;
}

bool MSComm::setInBufferCount(int count)
{
    if (count != 0)
        return false;
    if (m_network) {
        if (m_tcp->isOpen())
            m_tcp->readAll();
    } else if (m_port.isOpen()) {
        m_port.clear(QSerialPort::Input);
    }
    return true;
}

int MSComm::inBufferCount() const
{
    if (!portOpen())
        return 0;
    // The part of an echo already in is no answer, nor a write's copy while it may be one.
    if (m_copyQuiet.isActive())
        return 0;
    if (!m_awaitedEcho.isEmpty()) {
        // Peeking changes nothing the component shows.
        const QByteArray head = const_cast<MSComm*>(this)->line().peek(m_awaitedEcho.size());
        if (head.size() < m_awaitedEcho.size() && m_awaitedEcho.startsWith(head))
            return 0;
    }
    return static_cast<int>(line().bytesAvailable());
}

bool MSComm::setOutBufferCount(int count)
{
    if (count != 0)
        return false;
    if (m_port.isOpen())
        m_port.clear(QSerialPort::Output);
    return true;
}

bool MSComm::setSThreshold(int threshold)
{
    if (threshold < 0)
        return false;
    return true;
}

bool MSComm::setRThreshold(int threshold)
{
    if (threshold < 0)
        return false;
    m_rThreshold = threshold;
    return true;
}

bool MSComm::setOutput(const QByteArray& bytes)
{
    if (!portOpen())
        return false;
    if (m_network) {
        // The socket takes the frame before write returns: nothing is left behind to go stale.
        awaitEcho(bytes);
        return m_tcp->write(bytes) == bytes.size();
    }
    // Bytes of an earlier request that the line never took (the far end stopped reading, the
    // adapter's buffer is full) are stale now: this request replaces them.
    if (m_watch.takeWriteFailed() || m_port.bytesToWrite() > 0)
        m_port.clear(QSerialPort::Output);
    awaitEcho(bytes);
    m_watch.setWriting(true);
    qint64 taken = 0;
#ifndef Q_OS_WIN
    // Straight to the driver, now rather than at the next turn of the event loop: through the
    // port's own buffer a write notifier would be armed only to be disarmed at once.
    if (m_port.bytesToWrite() == 0) {
        const ssize_t n = ::write(static_cast<int>(m_port.handle()), bytes.constData(),
                                  static_cast<std::size_t>(bytes.size()));
        taken = n > 0 ? n : 0;
    }
#endif
    bool written = true;
    if (taken < bytes.size()) {
        // What the line did not take (full, or failing) the port writes and reports as it goes.
        const qint64 rest = bytes.size() - taken;
        written = m_port.write(bytes.constData() + taken, rest) == rest;
        written = m_port.flush() && written;
    }
    m_watch.setWriting(false);
    return written && !m_watch.takeWriteFailed();
}

QByteArray MSComm::input()
{
    if (!portOpen())
        return {};
    return m_inputLen > 0 ? line().read(m_inputLen) : line().readAll();
}

QByteArray MSComm::pendingInput() const
{
    if (!m_port.isOpen())
        return {};
    // Peeking changes nothing the component shows.
    auto& port = const_cast<QSerialPort&>(m_port);
    return port.peek(port.bytesAvailable());
}

void MSComm::awaitEcho(const QByteArray& request)
{
    // Only a read can tell: a write's answer is itself a copy of the request.
    const bool read = request.size() == 8 && (request[1] == 3 || request[1] == 4);
    m_copyQuiet.stop();
    m_writeAwaited = m_echo == Echo::Found && !read;
    m_awaitedEcho = m_echo == Echo::Found || (m_echo == Echo::Undecided && read) ? request : QByteArray();
}

bool MSComm::dropEcho()
{
    if (m_awaitedEcho.isEmpty())
        return true;
    const int size = static_cast<int>(m_awaitedEcho.size());
    const QByteArray head = line().peek(m_writeAwaited ? 2 * size : size);
    if (m_writeAwaited && head == m_awaitedEcho) {
        // One copy of a write: the echo if more follows, else the answer itself.
        m_copyQuiet.start(kCopyQuietMs);
        return false;
    }
    if (head.startsWith(m_awaitedEcho)) {
        m_copyQuiet.stop();
        line().skip(size);
        m_awaitedEcho.clear();
        ++m_droppedEchoes;
        if (m_echo != Echo::Found) {
            m_echo = Echo::Found;
            emit echoFound();
        }
        return true;
    }
    if (m_awaitedEcho.startsWith(head))
        return false; // its start so far
    // An answer at once: this line does not echo (an echoing one stays so while it is open).
    m_awaitedEcho.clear();
    if (m_echo == Echo::Undecided)
        m_echo = Echo::Absent;
    return true;
}

void MSComm::onReadyRead()
{
    if (!dropEcho())
        return;
    if (m_rThreshold > 0 && line().bytesAvailable() >= m_rThreshold) {
        m_commEvent = comEvReceive;
        emit OnComm();
    }
}

void MSComm::onLost()
{
    m_commEvent = comEventPortLost;
    emit OnComm();
    emit portLost();
}

} // namespace port
