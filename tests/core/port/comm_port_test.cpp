// SPDX-License-Identifier: GPL-3.0-or-later
// Which port errors mean the device is gone. Both front ends close their port on this rule alone,
// so a line that only cannot take more bytes now never ends a session.

#include "port/ms_comm.h"
#include "port/serial_device.h"
#include "qt_printers.h"
#include "raw_line.h"

#include <QCoreApplication>
#include <QFile>
#include <QSerialPort>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    EXPECT_EQ(MSComm::errorMeansDeviceGone(port, GetParam().error, GetParam().duringWrite, device),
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
    EXPECT_TRUE(MSComm::errorMeansDeviceGone(port, QSerialPort::ReadError, false,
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
    EXPECT_EQ(describeDevices({device, plain, name, QStringLiteral("/dev/ttyUSB-t58-absent")}, byId.path()),
              (QStringList{device + QLatin1Char('\n') + name, plain, name,
                           QStringLiteral("/dev/ttyUSB-t58-absent")}));
}
