/*
 * Wraps a QSerialPort behind properties that are checked before they are stored. Line settings
 * live in members and reach the device when the port opens, or at once if it is already open.
 * Bytes leave through setOutput(), while received ones wait in the port's buffer until input()
 * takes them. onReadyRead() and onError() turn the port's signals into OnComm(), storing the event
 * code first so that a handler can read it with commEvent().
 */
#include "app/comm_port.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace {

// The rates the component accepts, as a classic serial control does.
constexpr int kRates[] = {110,   300,   600,   1200,  2400,  4800,   9600,   14400,
                          19200, 28800, 38400, 56000, 57600, 115200, 128000, 256000};

} // namespace

MSComm::MSComm(QObject* parent) : QObject(parent)
{
    connect(&m_port, &QSerialPort::readyRead, this, &MSComm::onReadyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &MSComm::onError);
}

MSComm::~MSComm()
{
    // Closing the port can still raise signals; disconnected first, they cannot reach an object
    // that is being destroyed.
    m_port.disconnect(this);
    if (m_port.isOpen())
        m_port.close();
}

QString MSComm::devicePath(int port)
{
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(port);
#else
    const QByteArray overrideName = "TR58H61_COM" + QByteArray::number(port);
    // The variable is read on every call, and an empty value counts as unset.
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

bool MSComm::setCommPort(int port)
{
    if (m_port.isOpen() || port < 1 || port > 255)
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
    // The rate must be a number and also stand in kRates: 9600 passes, 9601 is refused.
    const int rate = parts[0].trimmed().toInt(&ok);
    if (!ok || std::find(std::begin(kRates), std::end(kRates), rate) == std::end(kRates))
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

    // Nothing is stored until all four parts have passed, so a rejected string such as
    // "9600,N,9,1" leaves the former settings whole.
    m_settings = settings;
    m_baudRate = rate;
    m_parity = newParity;
    m_dataBits = static_cast<QSerialPort::DataBits>(dataBits);
    m_stopBits = newStop;
    if (m_port.isOpen())
        applyLineSettings();
    return true;
}

bool MSComm::applyLineSettings()
{
    // Each call stands before "&& ok", so every setting is tried even after an earlier one has
    // failed.
    bool ok = m_port.setBaudRate(m_baudRate);
    ok = m_port.setDataBits(m_dataBits) && ok;
    ok = m_port.setParity(m_parity) && ok;
    ok = m_port.setStopBits(m_stopBits) && ok;
    ok = m_port.setFlowControl(QSerialPort::NoFlowControl) && ok;
    return ok;
}

bool MSComm::portOpen() const
{
    return m_port.isOpen();
}

bool MSComm::setPortOpen(bool open)
{
    // Closing a closed port succeeds, whereas opening an open one is refused.
    if (!open) {
        if (m_port.isOpen())
            m_port.close();
        return true;
    }
    if (m_port.isOpen())
        return false;
    m_port.setPortName(devicePath(m_commPort));
    if (!m_port.open(QIODevice::ReadWrite))
        return false;
    // A pseudo-terminal or an adapter may refuse an unusual rate; the line still works at its own.
    applyLineSettings();
    // A setting refused just above leaves its error on the port; it is dropped because the opening
    // itself succeeded.
    m_port.clearError();
    return true;
}

bool MSComm::setInputMode(int mode)
{
    if (mode != 0 && mode != 1)
        return false;
    m_inputMode = mode;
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
    // The count can only be emptied, not set. With the port closed there is nothing to discard,
    // and zero is still accepted.
    if (count != 0)
        return false;
    if (m_port.isOpen())
        m_port.clear(QSerialPort::Input);
    return true;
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
    m_sThreshold = threshold;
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
    if (!m_port.isOpen())
        return false;
    // write() returns the number of bytes taken, or -1 on failure; anything short of the whole
    // array counts as a failure.
    if (m_port.write(bytes) != bytes.size())
        return false;
    // Hand the bytes to the driver now rather than at the next turn of the event loop.
    m_port.flush();
    return true;
}

QByteArray MSComm::input()
{
    if (!m_port.isOpen())
        return {};
    // A length of 0 takes everything buffered; otherwise at most m_inputLen bytes are taken and
    // the rest stay for the next call.
    return m_inputLen > 0 ? m_port.read(m_inputLen) : m_port.readAll();
}

void MSComm::onReadyRead()
{
    // The test is on the bytes waiting, not on those just arrived. With a threshold of 8, a first
    // burst of 5 is silent and 3 more raise the event; bytes left unread count again next time.
    if (m_rThreshold > 0 && m_port.bytesAvailable() >= m_rThreshold) {
        m_commEvent = comEvReceive;
        emit OnComm();
    }
}

void MSComm::onError(QSerialPort::SerialPortError error)
{
    // An error raised while the port is not open needs no event: setPortOpen() reports a failed
    // opening by its result.
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || !m_port.isOpen())
        return;
    // A vanished device repeats ReadError until the port is closed: close it and say so once.
    if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
        error == QSerialPort::WriteError) {
        // Closed before the event goes out, so a handler already sees portOpen() as false.
        m_port.close();
        m_commEvent = comEventPortLost;
        emit OnComm();
    }
}
