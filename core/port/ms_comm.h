// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The serial port component: a byte pipe with a receive-count notification, keeping the property
// model the handlers are written against (CommPort, Settings, PortOpen, RThreshold, Input, Output...).

#include "core/port/host_port.h"
#include "core/port/serial_device.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

namespace port {

class TcpLine;

class MSComm : public QObject
{
    Q_OBJECT

public:
    // CommEvent codes: data received, and the port lost (adapter pulled, line gone).
    static constexpr int comEvReceive = 2;
    static constexpr int comEventPortLost = 1001;

    explicit MSComm(QObject* parent = nullptr);
    ~MSComm() override;

    // Every setter returns false when the component rejects the value; the caller skips or reports.
    bool setCommPort(int port); // 1-based; only while the port is closed
    int commPort() const { return m_commPort; }
    bool setSettings(const QString& settings); // "9600,N,8,1"
    int baudRate() const { return m_baudRate; }
    bool portOpen() const;
    bool setPortOpen(bool open);
    // Input is always binary and nothing is sent on a send threshold: these two only check the value.
    bool setInputMode(int mode);
    bool setInputLen(int length);
    bool setInBufferCount(int count);  // 0 discards received bytes not yet read
    int inBufferCount() const;         // received bytes not yet read
    bool setOutBufferCount(int count); // 0 discards unsent output
    bool setSThreshold(int threshold);
    bool setRThreshold(int threshold); // n > 0: notify once n bytes are buffered; 0: never
    int rThreshold() const { return m_rThreshold; }
    bool setOutput(const QByteArray& bytes);
    QByteArray input();
    // The received bytes not yet read, left in place: what came short of the threshold.
    QByteArray pendingInput() const;
    int commEvent() const { return m_commEvent; }

    // The device a port number maps to: COM<n> on Windows; elsewhere $TR58H61_COM<n> if set, else
    // /dev/ttyUSB<n-1> or /dev/ttyACM<n-1> when present, else /dev/ttyS<n-1>.
    static QString devicePath(int port);
    // Where the serial port library may keep the lock file LCK..<name> of a device, in the order
    // it looks.
    static QStringList lockFileCandidates(const QString& device);
    // Whether the component accepts this baud rate.
    static bool supportsRate(int rate);
    // Why `port` failed to open `device` (explainOpenFailure in serial_device.h).
    static PortOpenFailure explainOpenFailure(const QString& device, const QSerialPort& port);
    // Whether an error of `port`, open on `device`, means the device is gone (the line hung up,
    // the node removed, a resource error while reading) rather than a write the line cannot take
    // now, which is only a skipped step. Every front end closes its port on this rule alone.
    static bool errorMeansDeviceGone(const QSerialPort& port, QSerialPort::SerialPortError error,
                                     bool duringWrite, const QString& device);

    // Why the last attempt to open failed, kept until the next attempt; no failure after an open
    // that worked.
    const PortOpenFailure& openFailure() const { return m_openFailure; }

    // The port as a byte device, for a master of its own while nothing here waits on the line
    // (RThreshold 0): the calibration assistant. The component keeps it, and closes it when the
    // device goes; the same device is open again when the line comes back.
    QIODevice& device();

    // RTU frames over TCP to a device server (or the field station's front) in place of the serial
    // port: set while the port is closed; nullopt goes back to the serial port CommPort names. Open
    // connects, within kConnectTimeoutMs; a lost connection is tried again in the background every
    // kReconnectMs, without holding the event loop, and portReturned() comes once it is back.
    bool setNetworkLine(const std::optional<HostPort>& line);
    const std::optional<HostPort>& networkLine() const { return m_network; }
    static constexpr int kConnectTimeoutMs = 3000;
    static constexpr int kReconnectMs = 500;
    // What the port is for the operator: "COM4" or "127.0.0.1:4001".
    QString lineName() const;

    // Whether the line hands back every byte sent (a two-wire RS-485 adapter that hears itself):
    // found on a read whose answer begins with the very request, and kept until the port closes.
    // From then on the echo of every request is dropped before the threshold counts the answer.
    bool lineEchoes() const { return m_echo == Echo::Found; }
    // How many copies of a request were dropped since the component was made.
    int droppedEchoes() const { return m_droppedEchoes; }

    // After the device went away: waiting for it to come back at the same path, which reopens the
    // port (portReturned). Any open or close asked for ends the wait.
    bool awaitingDevice() const { return m_watch.waiting() || m_reconnect.isActive() || m_connecting; }
    void stopAwaitingDevice();

signals:
    // Raised on the event thread: bytes reached the threshold (CommEvent 2) or the port was lost.
    void OnComm();
    // The port was lost (after OnComm with comEventPortLost), and when the same device came back
    // the port opened again on it.
    void portLost();
    void portReturned();
    // The line was found to echo.
    void echoFound();

private:
    enum class Echo
    {
        Undecided,
        Found,
        Absent
    };

    void onReadyRead();
    void onLost();
    void onReturned();
    // The open line: the serial port, or the TCP connection.
    QIODevice& line();
    const QIODevice& line() const;
    bool openNetworkLine();
    void onNetworkLost(const QString& reason);
    void networkUnreachable(const QString& reason);
    void reconnect();
    // What may come back first after `request` goes out.
    void awaitEcho(const QByteArray& request);
    // Drops the echo of the request last sent once it is in; false while it may still be coming.
    bool dropEcho();
    LineSettings lineSettings() const;

    QSerialPort m_port;
    DeviceWatch m_watch{m_port};
    int m_commPort = 1;
    int m_baudRate = 9600;
    QSerialPort::Parity m_parity = QSerialPort::NoParity;
    QSerialPort::DataBits m_dataBits = QSerialPort::Data8;
    QSerialPort::StopBits m_stopBits = QSerialPort::OneStop;
    int m_inputLen = 0;
    int m_rThreshold = 0;
    int m_commEvent = 0;
    PortOpenFailure m_openFailure;
    Echo m_echo = Echo::Undecided;
    QByteArray m_awaitedEcho; // the request whose echo may still come
    int m_droppedEchoes = 0;
    // A write's answer is a copy of the request: on an echoing line one copy is held until a second
    // (the answer behind the echo) or other bytes come, or the line stays quiet, when it is the answer.
    bool m_writeAwaited = false;
    QTimer m_copyQuiet;
    std::optional<HostPort> m_network;
    std::unique_ptr<TcpLine> m_tcp; // made with the first network line, kept across reconnects
    QTimer m_reconnect;
    bool m_connecting = false;
    unsigned m_attempt = 0; // a background connect's answer counts only while no open or close came since
};

} // namespace port
