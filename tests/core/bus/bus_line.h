// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bus of simulated sensors on a pseudo-terminal and a checked master on a real serial port at
// the other end, as the command line has it.

#include "core/modbus/checked_master.h"
#include "qt_printers.h"
#include "sim/simulated_sensor.h"

#include <QCoreApplication>
#include <QSerialPort>

#include <gtest/gtest.h>

#include <memory>

namespace bustest {

inline QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "bus_line_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

inline sim::SensorSetup sensorAt(std::uint8_t address, int baud = 0)
{
    sim::SensorSetup s;
    s.address = address;
    s.baud = baud;
    return s;
}

class BusLine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        application();
        ASSERT_TRUE(line.start());
        port.setPortName(QString::fromStdString(line.devicePath()));
        ASSERT_TRUE(port.open(QIODevice::ReadWrite));
        ASSERT_TRUE(port.setBaudRate(9600));
        modbus::MasterSettings settings;
        settings.baud = 9600;
        // Short: most of these requests are meant to go unanswered.
        settings.timeoutMs = 80;
        settings.retries = 1;
        master = std::make_unique<modbus::CheckedMaster>(port, settings);
    }

    bool setRate(int rate) { return port.setBaudRate(rate); }

    sim::SimulatedSensor line;
    QSerialPort port;
    std::unique_ptr<modbus::CheckedMaster> master;
};

} // namespace bustest
