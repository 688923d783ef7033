// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/port/serial_device.h"

#include "core/port/ms_comm.h"
#include "core/text/translated.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QStringList>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#ifndef Q_OS_WIN
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace port {
#endif

namespace {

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

bool processExists(qint64 pid)
{
    // EPERM: it exists, under another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// What a lock file says of its holder, in any of the forms the system's programs write: Qt's
// ("pid\nprogram\nhost\n"), the ASCII pid of minicom, picocom and the UUCP tools ("%10d\n"), and
// the older UUCP tools' binary pid (the machine's int).
struct LockHolder
{
    qint64 pid = 0; // 0: the file names no process (empty, or cut short when written)
    QString program;
    QString host;
    bool unreadable = false;
};

LockHolder readLock(const QString& path)
{
    LockHolder holder;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        holder.unreadable = true;
        return holder;
    }
    const QByteArray bytes = file.read(256);
    // The binary form is the int alone; a text form ends its line. Read as text first, a pid such
    // as 2613 ("5\n\0\0") would pass for another; and no pid reaches an int whose last byte (its
    // highest, on the little-endian machines this runs on) is a newline.
    if (bytes.size() == static_cast<int>(sizeof(int)) && !bytes.endsWith('\n')) {
        int binary = 0;
        std::memcpy(&binary, bytes.constData(), sizeof binary);
        holder.pid = binary;
    } else {
        const QList<QByteArray> lines = bytes.split('\n');
        bool ascii = false;
        const qint64 pid = lines.value(0).trimmed().toLongLong(&ascii);
        if (ascii) {
            holder.pid = pid;
            holder.program = QString::fromUtf8(lines.value(1).trimmed());
            holder.host = QString::fromUtf8(lines.value(2).trimmed());
        }
    }
    if (holder.pid < 0)
        holder.pid = 0;
    return holder;
}

struct LockFinding
{
    QString holder;   // "minicom (pid 1234)" of a living holder
    QString lockFile; // a lock file no living process holds
};

// The lock file of the device: a living program that holds it, or a file left by one that is
// gone (or killed before it wrote its pid: an empty file). A lock of another host, or one the
// user cannot read, counts as held: nothing here can tell that its process is gone.
LockFinding findLock(const QString& device)
{
    LockFinding finding;
    for (const QString& path : lockFileCandidates(resolvedDevice(device))) {
        if (!QFileInfo::exists(path))
            continue;
        const LockHolder lock = readLock(path);
        const bool otherHost = !lock.host.isEmpty() && lock.host != QSysInfo::machineHostName();
        if (lock.unreadable || (lock.pid > 0 && (otherHost || processExists(lock.pid)))) {
            const QString program = lock.program.isEmpty() ? QStringLiteral("another program") : lock.program;
            finding.holder =
                lock.pid > 0 ? QStringLiteral("%1 (pid %2)").arg(program).arg(lock.pid) : program;
            return finding;
        }
        if (finding.lockFile.isEmpty())
            finding.lockFile = path;
    }
    return finding;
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

// The name itself (not what a symlink points to): a node or link made anew after a replug is a
// new file; a pseudo-terminal's number given to another program, or a link whose target is
// reused, is the same old name.
DeviceWatch::Identity nameIdentity(const QString& path)
{
#ifndef Q_OS_WIN
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    // A filesystem may give a freed inode number to the next file: the change time tells them apart.
    return {true, static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino),
            static_cast<qint64>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec};
#else
    return {QFileInfo::exists(path), 0, 0, 0};
#endif
}

bool openResolved(QSerialPort& port, const QString& path, const LineSettings& settings)
{
    port.setPortName(resolvedDevice(path));
    if (!port.open(QIODevice::ReadWrite))
        return false;
    applyLineSettings(port, settings);
    port.clearError();
    return true;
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
    case Cause::StaleLock:
        text += QLatin1Char('\n') + text::translated("PortOpenFailure",
                                                     "The lock file %1 was left by a process that no longer "
                                                     "exists; an administrator can remove it:  sudo rm %1")
                                        .arg(lockFile);
        break;
    case Cause::Unreachable:
        text +=
            QLatin1Char('\n') + text::translated("PortOpenFailure",
                                                 "Check that the station or device server runs and the host "
                                                 "and port are right; the line reconnects when it answers.");
        break;
    case Cause::None:
    case Cause::Other:
        break;
    }
    return text;
}

QStringList lockFileCandidates(const QString& device)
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

QList<SerialDeviceEntry> listSerialDevices(const QString& byIdFolder)
{
    const QFileInfoList byId =
        QDir(byIdFolder).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    // The window's mapping, resolved once: which COM<n> opens which device.
    QList<QString> comDevices;
    for (int port = 1; port <= 16; ++port)
        comDevices << resolvedDevice(port::MSComm::devicePath(port));
    QList<SerialDeviceEntry> entries;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        SerialDeviceEntry entry;
        entry.device = info.systemLocation();
        entry.comPort = static_cast<int>(comDevices.indexOf(resolvedDevice(entry.device))) + 1;
        for (const QFileInfo& name : byId)
            if (name.isSymLink() && name.canonicalFilePath() == resolvedDevice(entry.device))
                entry.byId = name.absoluteFilePath();
        entry.manufacturer = info.manufacturer();
        entry.product = info.description();
        entry.serialNumber = info.serialNumber();
        entries << entry;
    }
    // A device named in TR58H61_COM<n> that the system does not list as serial (a pseudo-terminal,
    // a link of a device server) is one the window's list opens all the same.
    for (int port = 1; port <= 16; ++port) {
        const QString device = comDevices[port - 1];
        const bool listed =
            std::any_of(entries.cbegin(), entries.cend(),
                        [&device](const SerialDeviceEntry& e) { return resolvedDevice(e.device) == device; });
        if (listed || !QFileInfo::exists(device) ||
            qEnvironmentVariableIsEmpty(qPrintable(QStringLiteral("TR58H61_COM%1").arg(port))))
            continue;
        SerialDeviceEntry entry;
        entry.comPort = port;
        entry.device = device;
        entries << entry;
    }
    std::sort(entries.begin(), entries.end(),
              [](const SerialDeviceEntry& a, const SerialDeviceEntry& b) { return a.device < b.device; });
    return entries;
}

int soleAdapterPort(const QString& byIdFolder)
{
    // udev names every USB serial adapter (ttyUSB, ttyACM) in /dev/serial/by-id, once per
    // interface; a built-in port has no such name.
    QStringList adapters;
    for (const QFileInfo& name :
         QDir(byIdFolder).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QString device = name.canonicalFilePath();
        if (name.isSymLink() && !device.isEmpty() && !adapters.contains(device))
            adapters << device;
    }
    if (adapters.size() != 1)
        return 0;
    for (int port = 1; port <= 16; ++port)
        if (resolvedDevice(port::MSComm::devicePath(port)) == adapters.front())
            return port;
    return 0;
}

QStringList describeDevices(const QStringList& paths, const QString& byIdFolder)
{
    const QList<QSerialPortInfo> known = QSerialPortInfo::availablePorts();
    const QFileInfoList byId =
        QDir(byIdFolder).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    QStringList descriptions;
    for (const QString& path : paths) {
        const QString device = resolvedDevice(path);
        QStringList lines{path};
        for (const QFileInfo& name : byId)
            if (name.isSymLink() && name.canonicalFilePath() == device && name.absoluteFilePath() != path)
                lines << name.absoluteFilePath();
        for (const QSerialPortInfo& info : known) {
            if (info.systemLocation() != device)
                continue;
            QStringList adapter;
            for (const QString& part : {info.manufacturer(), info.description()})
                if (!part.isEmpty() && !adapter.contains(part))
                    adapter << part;
            if (!info.serialNumber().isEmpty())
                adapter << QStringLiteral("serial %1").arg(info.serialNumber());
            if (!adapter.isEmpty())
                lines << adapter.join(QLatin1Char(' '));
        }
        descriptions << lines.join(QLatin1Char('\n'));
    }
    return descriptions;
}

bool applyLineSettings(QSerialPort& port, const LineSettings& settings)
{
    bool ok = port.setBaudRate(settings.baud);
    ok = port.setDataBits(settings.dataBits) && ok;
    ok = port.setParity(settings.parity) && ok;
    ok = port.setStopBits(settings.stopBits) && ok;
    ok = port.setFlowControl(QSerialPort::NoFlowControl) && ok;
    return ok;
}

QString resolvedDevice(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    return target.isEmpty() ? path : target;
}

PortOpenFailure openSerialDevice(QSerialPort& port, const QString& path, const LineSettings& settings)
{
#ifndef Q_OS_WIN
    // The serial port library takes a lock in another form than its own for a stale one and
    // breaks it: a living holder is looked for first, whatever the form of its lock.
    const LockFinding lock = findLock(path);
    if (!lock.holder.isEmpty()) {
        PortOpenFailure held;
        held.device = path;
        held.error = QSerialPort::PermissionError;
        held.reason = QString::fromLocal8Bit(std::strerror(EBUSY));
        held.cause = PortOpenFailure::Cause::InUse;
        held.holder = lock.holder;
        return held;
    }
#endif
    if (openResolved(port, path, settings))
        return {};
    PortOpenFailure failure = explainOpenFailure(path, port);
    port.clearError();
    // A lock left by a process that is gone, in a folder where the user may remove it: take it over.
    if (failure.cause == PortOpenFailure::Cause::StaleLock && QFile::remove(failure.lockFile)) {
        if (openResolved(port, path, settings))
            return {};
        failure = explainOpenFailure(path, port);
        port.clearError();
    }
    return failure;
}

PortOpenFailure explainOpenFailure(const QString& device, const QSerialPort& port)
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
        } else if (failure.reason == QString::fromLocal8Bit(std::strerror(EBUSY))) {
            failure.cause = PortOpenFailure::Cause::InUse;
        } else {
            const LockFinding lock = findLock(device);
            failure.holder = lock.holder;
            failure.lockFile = lock.lockFile;
            if (!lock.holder.isEmpty())
                failure.cause = PortOpenFailure::Cause::InUse;
            else if (!lock.lockFile.isEmpty())
                failure.cause = PortOpenFailure::Cause::StaleLock;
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

bool errorMeansDeviceGone(const QSerialPort& port, QSerialPort::SerialPortError error, bool duringWrite,
                          const QString& device)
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

DeviceWatch::DeviceWatch(QSerialPort& port, QObject* parent) : QObject(parent), m_port(port)
{
    connect(&m_port, &QSerialPort::errorOccurred, this, &DeviceWatch::onError);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &DeviceWatch::tryReopen);
}

void DeviceWatch::watch(const QString& path, const LineSettings& settings)
{
    m_retry.stop();
    m_path = path;
    m_identity = nameIdentity(path);
    m_settings = settings;
    m_writeFailed = false;
}

bool DeviceWatch::takeWriteFailed()
{
    const bool failed = m_writeFailed;
    m_writeFailed = false;
    return failed;
}

void DeviceWatch::onError(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || !m_port.isOpen())
        return;
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError &&
        error != QSerialPort::WriteError) {
        m_port.clearError();
        return;
    }
    // A write that cannot complete now is a skipped step: the port stays open and the next
    // request replaces the backlog.
    const bool duringWrite = m_writing || error == QSerialPort::WriteError || m_port.bytesToWrite() > 0;
    if (!errorMeansDeviceGone(m_port, error, duringWrite, m_path)) {
        if (duringWrite)
            m_writeFailed = true;
        m_port.clearError();
        return;
    }
    // A vanished device repeats its error until the port is closed: close it and say so once. The
    // error's own text is whatever errno the read last left (a hung-up line reads 0 bytes), so
    // the loss is told as what it is.
    const QString reason = text::translated("DeviceWatch", "the adapter was unplugged or the line hung up");
    m_port.close();
    if (m_awaitReturn)
        m_retry.start();
    emit lost(reason);
}

void DeviceWatch::tryReopen()
{
    if (m_port.isOpen()) {
        m_retry.stop();
        return;
    }
    // Back means made anew at the path: not the old name pointing at a number reused since. A
    // pseudo-terminal never comes back; its number goes to the next one opened.
    const Identity now = nameIdentity(m_path);
    if (m_path.startsWith(QLatin1String("/dev/pts/")))
        return;
    if (!now.exists || now == m_identity || !QFileInfo::exists(m_path))
        return;
    if (openSerialDevice(m_port, m_path, m_settings).failed())
        return;
    m_identity = now;
    m_retry.stop();
    emit returned();
}

} // namespace port
