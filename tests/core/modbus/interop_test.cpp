// SPDX-License-Identifier: GPL-3.0-or-later
// libmodbus, an independent Modbus RTU master, against the simulated sensor over a pseudo-terminal:
// the simulator and the frames it answers are real Modbus.

#include "sim/simulated_sensor.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <memory>
#include <modbus.h>

namespace {

// Owns the libmodbus context. A null ctx after construction means that creating or connecting it
// failed, and the destructor then has nothing to release.
struct Master
{
    modbus_t* ctx = nullptr;
    explicit Master(const std::string& device)
    {
        ctx = modbus_new_rtu(device.c_str(), 9600, 'N', 8, 1);
        if (!ctx)
            return;
        modbus_set_slave(ctx, 1);
        // The timeout is given as seconds and microseconds, here one full second.
        modbus_set_response_timeout(ctx, 1, 0);
        if (modbus_connect(ctx) != 0) {
            // A context that never connected is freed without a close; the null keeps the
            // destructor from freeing it again.
            modbus_free(ctx);
            ctx = nullptr;
        }
    }
    ~Master()
    {
        if (ctx) {
            modbus_close(ctx);
            modbus_free(ctx);
        }
    }
};

class Interop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sensor must run before its device path is handed to the master.
        ASSERT_TRUE(sensor.start());
        master = std::make_unique<Master>(sensor.devicePath());
        ASSERT_NE(master->ctx, nullptr);
    }
    // Members are destroyed in reverse order, so the master closes the line while the sensor still
    // exists.
    sim::SimulatedSensor sensor;
    std::unique_ptr<Master> master;
};

} // namespace

TEST_F(Interop, ReadsTheMeasurementsAndTheDesignConfiguration)
{
    sensor.setTemperature(21.5);
    std::uint16_t regs[24] = {};
    ASSERT_EQ(modbus_read_registers(master->ctx, 0, 24, regs), 24);
    // Measurements are compared with the simulator's own registers, not with fixed numbers.
    EXPECT_EQ(regs[0], sensor.readRegister(0));
    EXPECT_EQ(regs[1], sensor.readRegister(1));
    // Entry 0 belongs to register 2, so register 22 is entry 20, or 19617.
    const std::uint16_t design[22] = {1000, 0,   65535, 0, 1000, 1,   0,   0,   0,    168,   268,
                                      322,  384, 394,   0, 217,  342, 400, 934, 1000, 19617, 8688};
    for (int r = 2; r < 24; ++r)
        EXPECT_EQ(regs[r], design[r - 2]) << "register " << r;
}

TEST_F(Interop, WritesAreEchoedAndReadBack)
{
    ASSERT_EQ(modbus_write_register(master->ctx, 22, 20000), 1);
    // 0xB1E0 is 45536, the 16-bit form of -20000.
    ASSERT_EQ(modbus_write_register(master->ctx, 23, 0xB1E0), 1);
    std::uint16_t regs[2] = {};
    ASSERT_EQ(modbus_read_registers(master->ctx, 22, 2, regs), 2);
    EXPECT_EQ(regs[0], 20000);
    EXPECT_EQ(regs[1], 0xB1E0);
}

TEST_F(Interop, WhatTheSensorCannotDoIsAnExceptionAnswer)
{
    std::uint16_t regs[4] = {};
    // libmodbus reports an exception answer as -1 and puts its code in errno.
    EXPECT_EQ(modbus_read_registers(master->ctx, 40, 1, regs), -1);
    EXPECT_EQ(errno, EMBXILADD);
    EXPECT_EQ(modbus_write_register(master->ctx, 0, 1), -1); // the moisture is not writable
    EXPECT_EQ(errno, EMBXILADD);
    // And the line is still in step afterwards.
    EXPECT_EQ(modbus_read_registers(master->ctx, 2, 1, regs), 1);
    EXPECT_EQ(regs[0], 1000);
}

TEST_F(Interop, AnotherAddressIsNotAnswered)
{
    modbus_set_slave(master->ctx, 7);
    // No answer will come, so 200 ms replaces the full second of waiting.
    modbus_set_response_timeout(master->ctx, 0, 200000);
    std::uint16_t reg = 0;
    EXPECT_EQ(modbus_read_registers(master->ctx, 0, 1, &reg), -1);
    EXPECT_EQ(errno, ETIMEDOUT);
    modbus_set_slave(master->ctx, 1);
    // Drops leftover bytes so that the next read starts on a clear line.
    modbus_flush(master->ctx);
    EXPECT_EQ(modbus_read_registers(master->ctx, 2, 1, &reg), 1);
}
