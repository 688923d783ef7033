// SPDX-License-Identifier: GPL-3.0-or-later
#include "port/ms_comm.h"

#include "text/translated.h"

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

namespace {

// The rates the component accepts, as a classic serial control does.
constexpr int kRates[] = {110,   300,   600,   1200,  2400,  4800,   9600,   14400,
                          19200, 28800, 38400, 56000, 57600, 115200, 128000, 256000};

#ifndef Q_OS_WIN
// The group that owns a device: the one a user must belong to for opening it.
QString deviceGroup(const QString& device)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(device).constData(), &info) != 0)
        return {};
    if (const group* owner = ::getgrgid(info.st_gid))
        return QString::fromLocal8Bit(owner->gr_name);
    return QString::number(info.st_gid);
}

bool mayReadAndWrite(const QString& device)
{
    return ::access(QFile::encodeName(device).constData(), R_OK | W_OK) == 0 || errno != EACCES;
}

// The program that holds the device's lock file, as "minicom (pid 1234)"; empty when no lock
// file names one.
QString lockHolder(const QString& device)
{
    for (const QString& path : MSComm::lockFileCandidates(device)) {
        if (!QFileInfo::exists(path))
            continue;
        qint64 pid = 0;
        QString host;
        QString program;
        if (QLockFile(path).getLockInfo(&pid, &host, &program) && pid > 0)
            return QStringLiteral("%1 (pid %2)")
                .arg(program.isEmpty() ? QStringLiteral("another program") : program)
                .arg(pid);
    }
    return {};
}
#endif

// The line is gone (hung up, the device node removed), not merely slow or full.
bool lineGone(const QSerialPort& port, const QString& device)
{
    if (!port.isOpen())
        return true;
#ifndef Q_OS_WIN
    // A hung-up line (adapter pulled, far end of a pseudo-terminal closed) reports it on poll; a
    // line that only does not take more bytes reports nothing.
    pollfd line{static_cast<int>(port.handle()), POLLIN | POLLOUT, 0};
    if (::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL)))
        return true;
#endif
    return !QFileInfo::exists(device);
}

} // namespace

QString PortOpenFailure::text() const
{
    if (!failed())
        return {};
    QString text = device + QStringLiteral(": ") + reason;
    switch (cause) {
    case Cause::Missing:
        text +=
            QLatin1Char('\n') +
            text::translated("PortOpenFailure",
                             "No such device: plug the adapter in, or name its device in TR58H61_COM<n>.");
        break;
    case Cause::NoPermission:
        text +=
            QLatin1Char('\n') + text::translated("PortOpenFailure",
                                                 "The device belongs to group %1: run  sudo usermod -aG %1 "
                                                 "$USER  and log in again.")
                                    .arg(group);
        break;
    case Cause::InUse:
        text +=
            QLatin1Char('\n') +
            (holder.isEmpty()
                 ? text::translated("PortOpenFailure",
                                    "Another program holds the port: close it, then choose the port again.")
                 : text::translated("PortOpenFailure", "Held by %1: close it, then choose the port again.")
                       .arg(holder));
        break;
    case Cause::None:
    case Cause::Other:
        break;
    }
    return text;
}

MSComm::MSComm(QObject* parent) : QObject(parent)
{
    connect(&m_port, &QSerialPort::readyRead, this, &MSComm::onReadyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &MSComm::onError);
}

MSComm::~MSComm()
{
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
    QString name = device;
    if (name.startsWith(QLatin1String("/dev/")))
        name.remove(0, 5);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    QStringList paths;
    for (const QString& folder :
         {QStringLiteral("/var/lock"), QStringLiteral("/etc/locks"), QStringLiteral("/var/spool/locks"),
          QStringLiteral("/var/spool/uucp"), QStringLiteral("/tmp"), QStringLiteral("/var/tmp"),
          QStringLiteral("/run/lock"), QDir::tempPath()})
        paths << folder + QStringLiteral("/LCK..") + name;
    return paths;
}

bool MSComm::supportsRate(int rate)
{
    return std::find(std::begin(kRates), std::end(kRates), rate) != std::end(kRates);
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
    if (m_port.isOpen())
        applyLineSettings();
    return true;
}

bool MSComm::applyLineSettings()
{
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
    if (!open) {
        if (m_port.isOpen())
            m_port.close();
        return true;
    }
    if (m_port.isOpen())
        return false;
    const QString device = devicePath(m_commPort);
    m_port.setPortName(device);
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_openFailure = explainOpenFailure(device, m_port);
        m_port.clearError();
        return false;
    }
    m_openFailure = {};
    m_openedDevice = device;
    m_writeFailed = false;
    // A pseudo-terminal or an adapter may refuse an unusual rate; the line still works at its own.
    applyLineSettings();
    m_port.clearError();
    return true;
}

PortOpenFailure MSComm::explainOpenFailure(const QString& device, const QSerialPort& port)
{
    PortOpenFailure failure;
    failure.device = device;
    failure.error = port.error();
    failure.reason = port.errorString();
    failure.cause = PortOpenFailure::Cause::Other;
#ifndef Q_OS_WIN
    if (failure.error == QSerialPort::DeviceNotFoundError || !QFileInfo::exists(device)) {
        failure.cause = PortOpenFailure::Cause::Missing;
    } else if (failure.error == QSerialPort::PermissionError) {
        // Three things end as a permission error: the user may not open the device, another
        // program holds its lock file, or another program opened it exclusively (EBUSY).
        if (!mayReadAndWrite(device)) {
            failure.cause = PortOpenFailure::Cause::NoPermission;
            failure.group = deviceGroup(device);
        } else {
            failure.holder = lockHolder(device);
            if (!failure.holder.isEmpty() || failure.reason == QString::fromLocal8Bit(std::strerror(EBUSY)))
                failure.cause = PortOpenFailure::Cause::InUse;
        }
    }
#else
    if (failure.error == QSerialPort::DeviceNotFoundError)
        failure.cause = PortOpenFailure::Cause::Missing;
    else if (failure.error == QSerialPort::PermissionError)
        failure.cause = PortOpenFailure::Cause::InUse;
#endif
    return failure;
}

bool MSComm::errorMeansDeviceGone(const QSerialPort& port, QSerialPort::SerialPortError error,
                                  bool duringWrite, const QString& device)
{
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError &&
        error != QSerialPort::WriteError)
        return false;
    if (lineGone(port, device))
        return true;
    // A full output buffer reports a resource error too; only one while reading means the device
    // went away.
    return error == QSerialPort::ResourceError && !duringWrite;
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
    if (m_port.isOpen())
        m_port.clear(QSerialPort::Input);
    return true;
}

int MSComm::inBufferCount() const
{
    return m_port.isOpen() ? static_cast<int>(m_port.bytesAvailable()) : 0;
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
    if (!m_port.isOpen())
        return false;
    // Bytes of an earlier request that the line never took (the far end stopped reading, the
    // adapter's buffer is full) are stale now: this request replaces them.
    if (m_port.bytesToWrite() > 0 || m_writeFailed)
        m_port.clear(QSerialPort::Output);
    m_writeFailed = false;
    m_writing = true;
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
    m_writing = false;
    return written && !m_writeFailed;
}

QByteArray MSComm::input()
{
    if (!m_port.isOpen())
        return {};
    return m_inputLen > 0 ? m_port.read(m_inputLen) : m_port.readAll();
}

void MSComm::onReadyRead()
{
    if (m_rThreshold > 0 && m_port.bytesAvailable() >= m_rThreshold) {
        m_commEvent = comEvReceive;
        emit OnComm();
    }
}

void MSComm::onError(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || !m_port.isOpen())
        return;
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError &&
        error != QSerialPort::WriteError)
        return;
    // A write that cannot complete now is a skipped step: the port stays open and the next
    // request replaces the backlog.
    const bool duringWrite = m_writing || error == QSerialPort::WriteError;
    if (!errorMeansDeviceGone(m_port, error, duringWrite, m_openedDevice)) {
        if (duringWrite)
            m_writeFailed = true;
        m_port.clearError();
        return;
    }
    // A vanished device repeats its error until the port is closed: close it and say so once.
    m_port.close();
    m_commEvent = comEventPortLost;
    emit OnComm();
}
