// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening a serial device and watching it, said once for every front end (the window's MSComm and
// the command line): the line settings, the open by the device a name resolves to (its lock file
// is that device's, whatever name was typed), why an open failed, when an error means the device
// is gone, and the wait for a device that went to come back at the path that was opened.

#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace port {

// What kept a port from opening, in the operating system's words and in the tool's.
struct PortOpenFailure
{
    enum class Cause
    {
        None,
        Missing,      // no such device: not plugged in, or another name
        NoPermission, // the user may not open it: not in the device's group
        InUse,        // another program holds it (its lock file, or an exclusive open)
        StaleLock,    // a lock file left by a process that no longer exists, which the user may not remove
        Unreachable,  // a network line: the station or device server did not take the connection, or dropped
                      // it
        Other
    };
    Cause cause = Cause::None;
    QString device;                                            // the device tried
    QSerialPort::SerialPortError error = QSerialPort::NoError; // QSerialPort's kind
    QString reason;                                            // QSerialPort::errorString()
    QString group;                                             // NoPermission: the group owning the device
    QString holder;   // InUse: the program holding the lock, if known
    QString lockFile; // StaleLock: the lock file's path

    bool failed() const { return cause != Cause::None; }
    // "/dev/ttyUSB0: Permission denied" and a second line on what to do about it.
    QString text() const;
};

// 8N1 at 9600 Bd unless set otherwise; never flow control.
struct LineSettings
{
    int baud = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

// Sets an open port to `settings`; false when the driver refused any of them (a pseudo-terminal or
// an adapter may refuse a rate and still work at its own).
bool applyLineSettings(QSerialPort& port, const LineSettings& settings);

// The device a name stands for, symlinks followed (/dev/serial/by-id/usb-... is /dev/ttyUSB0);
// the name itself when it does not exist.
QString resolvedDevice(const QString& path);

// Where the serial port library may keep the lock file LCK..<name> of a device, in the order it
// looks.
QStringList lockFileCandidates(const QString& device);

// What each device is, for the port list and the command line: its path, then its
// /dev/serial/by-id names (a name that survives re-plugging) and the adapter's USB maker, product
// and serial number where the system knows them, one a line. The serial devices are walked once.
QStringList describeDevices(const QStringList& paths,
                            const QString& byIdFolder = QStringLiteral("/dev/serial/by-id"));

// A serial device of the machine as the command line lists it.
struct SerialDeviceEntry
{
    int comPort = 0; // the window's COM<n> that opens it; 0 when none of COM1 to COM16 does
    QString device;  // the kernel's name, /dev/ttyUSB0
    QString byId;    // its /dev/serial/by-id name, empty when it has none
    QString manufacturer;
    QString product;
    QString serialNumber;
};
// Every serial device the system knows, in the order of their names.
QList<SerialDeviceEntry> listSerialDevices(const QString& byIdFolder = QStringLiteral("/dev/serial/by-id"));

// The COM<n> (1 to 16) that opens the one USB serial adapter plugged in, the port a user would
// mean on a first start; 0 when there is none, more than one, or none of COM1 to COM16 opens it.
int soleAdapterPort(const QString& byIdFolder = QStringLiteral("/dev/serial/by-id"));

// Opens `path` for reading and writing by the device it resolves to, so that a second program is
// refused as "in use" whatever name either used, and sets the line. A lock file left by a process
// that is gone is taken over where the user may remove it. No failure when it opened.
PortOpenFailure openSerialDevice(QSerialPort& port, const QString& path, const LineSettings& settings);

// Why `port` failed to open `device`: the operating system's reason and what to do about it.
PortOpenFailure explainOpenFailure(const QString& device, const QSerialPort& port);

// Whether an error of `port`, open on `device`, means the device is gone (the line hung up, the
// node removed, a resource error while reading) rather than a write the line cannot take now,
// which is only a skipped step.
bool errorMeansDeviceGone(const QSerialPort& port, QSerialPort::SerialPortError error, bool duringWrite,
                          const QString& device);

// Watches an open port for its device going away, by the path that was opened (a pseudo-terminal
// or a symlink has no location of its own in QSerialPortInfo). On a loss the port is closed and
// lost() raised once; while awaiting the return, the path is looked at every kRetryMs, and once a
// device is made anew there (the adapter plugged back in) the port is reopened on it with the
// same settings and returned() raised.
class DeviceWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr int kRetryMs = 200;

    // A path's own file (the link, or the device node), told apart from one made anew there.
    struct Identity
    {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 changedNs = 0;
        bool operator==(const Identity& other) const
        {
            return exists == other.exists && device == other.device && inode == other.inode &&
                   changedNs == other.changedNs;
        }
    };

    DeviceWatch(QSerialPort& port, QObject* parent = nullptr);

    // The port was opened on `path` with `settings`: watch it from now on; a wait ends.
    void watch(const QString& path, const LineSettings& settings);
    void setSettings(const LineSettings& settings) { m_settings = settings; }
    // After a loss, reopen the device when it is back (off: a loss only closes the port).
    void setAwaitReturn(bool await) { m_awaitReturn = await; }
    // Ends a wait for the device to come back (the operator chose otherwise).
    void stopWaiting() { m_retry.stop(); }
    bool waiting() const { return m_retry.isActive(); }
    // Call around a write: an error then belongs to the write.
    void setWriting(bool writing) { m_writing = writing; }
    // A write error that did not close the port: the next write replaces the backlog.
    bool takeWriteFailed();

signals:
    void lost(const QString& reason);
    void returned();

private:
    void onError(QSerialPort::SerialPortError error);
    void tryReopen();

    QSerialPort& m_port;
    QString m_path;
    Identity m_identity; // the path's file when it was opened
    LineSettings m_settings;
    QTimer m_retry;
    bool m_awaitReturn = false;
    bool m_writing = false;
    bool m_writeFailed = false;
};

} // namespace port
