#pragma once
// The serial port component: a byte pipe with a receive-count notification, keeping the property
// model the handlers are written against (CommPort, Settings, PortOpen, RThreshold, Input, Output...).

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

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
    QString settings() const { return m_settings; }
    int baudRate() const { return m_baudRate; }
    bool portOpen() const;
    bool setPortOpen(bool open);
    bool setInputMode(int mode);
    bool setInputLen(int length);
    bool setInBufferCount(int count);  // 0 discards received bytes not yet read
    bool setOutBufferCount(int count); // 0 discards unsent output
    bool setSThreshold(int threshold);
    bool setRThreshold(int threshold); // n > 0: notify once n bytes are buffered; 0: never
    int rThreshold() const { return m_rThreshold; }
    bool setOutput(const QByteArray& bytes);
    QByteArray input();
    int commEvent() const { return m_commEvent; }

    // The device a port number maps to: COM<n> on Windows; elsewhere $TR58H61_COM<n> if set, else
    // /dev/ttyUSB<n-1> or /dev/ttyACM<n-1> when present, else /dev/ttyS<n-1>.
    static QString devicePath(int port);

signals:
    // Raised on the event thread: bytes reached the threshold (CommEvent 2) or the port was lost.
    void OnComm();

private:
    void onReadyRead();
    void onError(QSerialPort::SerialPortError error);
    bool applyLineSettings();

    QSerialPort m_port;
    int m_commPort = 1;
    QString m_settings = QStringLiteral("9600,N,8,1");
    int m_baudRate = 9600;
    QSerialPort::Parity m_parity = QSerialPort::NoParity;
    QSerialPort::DataBits m_dataBits = QSerialPort::Data8;
    QSerialPort::StopBits m_stopBits = QSerialPort::OneStop;
    int m_inputMode = 0;
    int m_inputLen = 0;
    int m_sThreshold = 0;
    int m_rThreshold = 0;
    int m_commEvent = 0;
};
