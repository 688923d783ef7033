// SPDX-License-Identifier: GPL-3.0-or-later
// Which port errors mean the device is gone. Both front ends close their port on this rule alone,
// so a line that only cannot take more bytes now never ends a session.

#include "core/port/ms_comm.h"
#include "core/port/serial_device.h"
#include "qt_printers.h"
#include "raw_line.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

struct GoneCase
{
    const char* name;
    QSerialPort::SerialPortError error;
    bool duringWrite;
    bool hungUp;
    bool gone;
};

class DeviceGone : public testing::TestWithParam<GoneCase>
{
};

TEST_P(DeviceGone, OnlyAVanishedDeviceCounts)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    RawLine line;
    ASSERT_TRUE(line.ok());
    QSerialPort port;
    const QString device = QString::fromStdString(line.devicePath());
    port.setPortName(device);
    ASSERT_TRUE(port.open(QIODevice::ReadWrite)) << port.errorString().toStdString();
    if (GetParam().hungUp)
        line.hangUp();
    EXPECT_EQ(port::MSComm::errorMeansDeviceGone(port, GetParam().error, GetParam().duringWrite, device),
              GetParam().gone);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, DeviceGone,
    testing::Values(GoneCase{"FullBufferOnWrite", QSerialPort::ResourceError, true, false, false},
                    GoneCase{"WriteThatCannotComplete", QSerialPort::WriteError, true, false, false},
                    GoneCase{"ReadOnALiveLine", QSerialPort::ReadError, false, false, false},
                    GoneCase{"ResourceWhileReading", QSerialPort::ResourceError, false, false, true},
                    GoneCase{"ReadOnAHungUpLine", QSerialPort::ReadError, false, true, true},
                    GoneCase{"WriteOnAHungUpLine", QSerialPort::WriteError, true, true, true},
                    GoneCase{"TimeoutIsNoLoss", QSerialPort::TimeoutError, false, true, false},
                    GoneCase{"UnsupportedSettingIsNoLoss", QSerialPort::UnsupportedOperationError, false,
                             true, false}),
    [](const testing::TestParamInfo<GoneCase>& info) { return std::string(info.param.name); });

// The forms of lock file the system's programs write: Qt's (pid, program, host, one a line), the
// ASCII pid that minicom, picocom and the UUCP tools write ("%10d\n"), and the binary pid of the
// older UUCP tools (the pid as the machine's int).
enum class LockForm
{
    Qt,
    Ascii,
    Binary,
};

struct LockCase
{
    const char* name;
    LockForm form;
    bool living; // the pid is a process that exists
};

class ALock : public testing::TestWithParam<LockCase>
{
};

TEST_P(ALock, IsStaleOnlyWhenItsProcessIsGone)
{
    const LockCase& c = GetParam();
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    RawLine line;
    ASSERT_TRUE(line.ok());
    const QString device = QString::fromStdString(line.devicePath());
    const QString lock = port::MSComm::lockFileCandidates(port::resolvedDevice(device)).first();
    if (!QFileInfo(QFileInfo(lock).path()).isWritable())
        GTEST_SKIP() << "the lock folder is not writable here (CI runs the suite as root)";
    pid_t pid = ::getpid();
    if (!c.living) {
        pid = ::fork();
        if (pid == 0)
            ::_exit(0);
        ::waitpid(pid, nullptr, 0); // now a process that no longer exists
    }
    QByteArray content;
    switch (c.form) {
    case LockForm::Qt:
        content = QStringLiteral("%1\n%2\n%3\n")
                      .arg(pid)
                      .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                           QSysInfo::machineHostName())
                      .toUtf8();
        break;
    case LockForm::Ascii:
        content = QByteArray::number(pid).rightJustified(10, ' ') + '\n';
        break;
    case LockForm::Binary:
        content = QByteArray(reinterpret_cast<const char*>(&pid), sizeof pid);
        break;
    }
    {
        QFile file(lock);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(content), content.size());
    }
    struct Remove
    {
        QString path;
        ~Remove() { QFile::remove(path); }
    } remove{lock};

    QSerialPort port;
    const port::PortOpenFailure failure = port::openSerialDevice(port, device, port::LineSettings{});
    if (c.living) {
        EXPECT_FALSE(port.isOpen()) << "the port was opened under a living program's lock";
        EXPECT_EQ(failure.cause, port::PortOpenFailure::Cause::InUse);
        EXPECT_TRUE(failure.holder.contains(QStringLiteral("(pid %1)").arg(pid)))
            << failure.holder.toStdString();
        QFile kept(lock);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << "the living program's lock was removed";
        EXPECT_EQ(kept.readAll(), content);
    } else {
        EXPECT_TRUE(port.isOpen()) << failure.text().toStdString();
        EXPECT_FALSE(failure.failed());
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, ALock,
                         testing::Values(LockCase{"QtLiving", LockForm::Qt, true},
                                         LockCase{"QtGone", LockForm::Qt, false},
                                         LockCase{"AsciiLiving", LockForm::Ascii, true},
                                         LockCase{"AsciiGone", LockForm::Ascii, false},
                                         LockCase{"BinaryLiving", LockForm::Binary, true},
                                         LockCase{"BinaryGone", LockForm::Binary, false}),
                         [](const testing::TestParamInfo<LockCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(DeviceGone, TheNodeRemovedCounts)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    RawLine line;
    ASSERT_TRUE(line.ok());
    QSerialPort port;
    port.setPortName(QString::fromStdString(line.devicePath()));
    ASSERT_TRUE(port.open(QIODevice::ReadWrite));
    // The port was opened through a name that no longer exists (an adapter's node removed).
    EXPECT_TRUE(port::MSComm::errorMeansDeviceGone(port, QSerialPort::ReadError, false,
                                                   QStringLiteral("/dev/ttyUSB-gone")));
}

} // namespace

// What a device is, as the port list's tooltip and the command line show it: its path, then the
// /dev/serial/by-id name that survives re-plugging; nothing more where the system knows nothing.
TEST(DescribeDevices, NamesTheByIdLinkOfEachDevice)
{
    RawLine adapter;
    RawLine other;
    ASSERT_TRUE(adapter.ok() && other.ok());
    QTemporaryDir byId;
    const QString device = QString::fromStdString(adapter.devicePath());
    const QString name = byId.filePath(QStringLiteral("usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0"));
    ASSERT_TRUE(QFile::link(device, name));
    const QString plain = QString::fromStdString(other.devicePath());
    EXPECT_EQ(
        port::describeDevices({device, plain, name, QStringLiteral("/dev/ttyUSB-t58-absent")}, byId.path()),
        (QStringList{device + QLatin1Char('\n') + name, plain, name,
                     QStringLiteral("/dev/ttyUSB-t58-absent")}));
}
