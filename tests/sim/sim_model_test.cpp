// SPDX-License-Identifier: GPL-3.0-or-later
// The firmware arithmetic as the register space shows it.

#include "sim/model.h"
#include "sim/simulated_sensor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>

namespace {

// The soil moisture at which the converter reads exactly `raw`.
double moistureForRaw(int raw)
{
    return -60.0 * std::log(1.0 - raw / 1000.0);
}

TEST(Model, ReportedMoistureFollowsTheCalibrationPoints)
{
    // Each segment starts at its point, so points 0..4 always read their moisture; the last point
    // is reached through segment 4's coefficient, which the design values do not match.
    const struct
    {
        std::uint16_t volts[6], tenths[6], coefs[5];
        int points;
    } calibrations[] = {
        {{0, 168, 268, 322, 384, 394}, {0, 217, 342, 400, 934, 1000}, {1000, 0, 65535, 0, 1000}, 5},
        {{0, 283, 487, 632, 736, 811}, {0, 200, 400, 600, 800, 1000}, {707, 980, 1379, 1923, 2667}, 6},
    };
    for (const auto& cal : calibrations) {
        sim::SimulatedSensor sensor;
        for (int k = 0; k < 6; ++k) {
            sensor.setRegister(sim::reg::PointVoltage0 + k, cal.volts[k]);
            sensor.setRegister(sim::reg::PointMoisture0 + k, cal.tenths[k]);
        }
        for (int k = 0; k < 5; ++k)
            sensor.setRegister(sim::reg::Coefficient0 + k, cal.coefs[k]);
        for (int k = 0; k < cal.points; ++k) {
            SCOPED_TRACE(cal.volts[k]);
            sensor.setMoisture(moistureForRaw(cal.volts[k]));
            EXPECT_EQ(sensor.readRegister(sim::reg::RawVoltage), cal.volts[k]);
            EXPECT_EQ(sensor.readRegister(sim::reg::Moisture), cal.tenths[k]);
        }
    }

    // Between points the segment's coefficient applies: 200 + 980 * (385 - 283) / 1000 = 300.
    sim::SimulatedSensor sensor;
    const std::uint16_t volts[] = {0, 283, 487, 632, 736, 811};
    const std::uint16_t tenths[] = {0, 200, 400, 600, 800, 1000};
    for (int k = 0; k < 6; ++k) {
        sensor.setRegister(sim::reg::PointVoltage0 + k, volts[k]);
        sensor.setRegister(sim::reg::PointMoisture0 + k, tenths[k]);
    }
    sensor.setRegister(sim::reg::Coefficient0 + 1, 980);
    sensor.setMoisture(moistureForRaw(385));
    EXPECT_EQ(sensor.readRegister(sim::reg::Moisture), 300);
}

TEST(Model, RawVoltageFollowsSoilMoisture)
{
    EXPECT_EQ(sim::rawVoltageForMoisture(0.0), 0);
    std::uint16_t previous = 0;
    for (double m = 5.0; m <= 100.0; m += 5.0) {
        const std::uint16_t v = sim::rawVoltageForMoisture(m);
        EXPECT_GT(v, previous) << m;
        previous = v;
    }
}

// Reads until `settled` holds or ten seconds have passed; whether it held.
bool readsUntil(const std::function<bool()>& settled)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (settled())
            return true;
    }
    return false;
}

// A probe moved into other soil, or a PT100 into another bath, settles towards its new raw value
// over its time constant, every reading a little off; the reported moisture follows the raw value.
TEST(Model, RawValuesSettleTowardsTheWorldWithNoise)
{
    struct Channel
    {
        const char* name;
        int reg;
        std::function<void(sim::SensorModel&)> move;
        int target;
    };
    const Channel channels[] = {
        {"voltage", sim::reg::RawVoltage, [](sim::SensorModel& m) { m.setMoisture(60); },
         sim::rawVoltageForMoisture(60)},
        {"pt100", sim::reg::RawPt100, [](sim::SensorModel& m) { m.setResistance(119.4); },
         sim::rawPt100ForResistance(119.4)},
    };
    for (const Channel& c : channels) {
        SCOPED_TRACE(c.name);
        sim::SensorModel model;
        model.settling = {0.3, 1.0};
        const int before = model.read(c.reg);
        c.move(model);
        // Just moved: still close to where it was, far from where it goes.
        EXPECT_LT(std::abs(model.read(c.reg) - before), std::abs(c.target - before) / 2);
        EXPECT_TRUE(readsUntil([&] { return std::abs(model.read(c.reg) - c.target) <= 1; }));
        // Settled: within the noise of the target, and not one value held still.
        EXPECT_TRUE(readsUntil([&] {
            int low = 65535, high = 0;
            for (int i = 0; i < 50; ++i) {
                const int v = model.read(c.reg);
                low = std::min(low, v);
                high = std::max(high, v);
            }
            return low >= c.target - 2 && high <= c.target + 2 && high > low;
        }));
    }
    sim::SensorModel model;
    model.settling = {0.3, 0};
    model.setMoisture(80);
    EXPECT_TRUE(readsUntil([&] {
        return model.read(sim::reg::Moisture) ==
               sim::reportedMoisture(model.read(sim::reg::RawVoltage), model.registers);
    }));
}

TEST(Model, AFirmwareThatKeepsTheSlopeInItsRangeStoresTheNearerEnd)
{
    sim::SensorModel model;
    model.store(sim::reg::La, 1000);
    EXPECT_EQ(model.read(sim::reg::La), 1000) << "by default every value is kept";
    model.keepsSlopeInRange = true;
    for (const auto& [written, stored] :
         {std::pair(1000, 5000), std::pair(20000, 20000), std::pair(65535, 65530)}) {
        model.store(sim::reg::La, static_cast<std::uint16_t>(written));
        EXPECT_EQ(model.read(sim::reg::La), stored) << written;
    }
    model.store(sim::reg::Of, 1000);
    EXPECT_EQ(model.read(sim::reg::Of), 1000);
}

TEST(Model, TemperatureComesFromLaAndOfThroughCallendarVanDusen)
{
    // raw = round((R - 84) / 0.02); R' = raw * LA / 1e6 + OF / 100; expected tenths worked out
    // by hand from the IEC 60751 curve.
    const struct
    {
        std::uint16_t la, of;
        double celsius;
        std::uint16_t raw;
        std::int16_t tenths;
    } cases[] = {
        {20000, 8400, 0.0, 800, 0},       {20000, 8400, 100.0, 2725, 1000},
        {20000, 8400, -40.0, 14, -400},   {19617, 8688, 20.0, 1190, 263},   // power-on LA/OF
        {20100, 8300, 50.0, 1770, 479},   {20000, 0xFF9C, 0.0, 800, -2081}, // OF = -1.00 ohm
        {21000, 8400, 250.0, 5505, 2653},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.la << " " << c.of << " " << c.celsius);
        sim::SimulatedSensor sensor;
        sensor.setRegister(sim::reg::La, c.la);
        sensor.setRegister(sim::reg::Of, c.of);
        sensor.setTemperature(c.celsius);
        EXPECT_EQ(sensor.readRegister(sim::reg::RawPt100), c.raw);
        EXPECT_EQ(static_cast<std::int16_t>(sensor.readRegister(sim::reg::Temperature)), c.tenths);
    }
}

TEST(Model, Pt100CurveAndItsInverseAgree)
{
    for (double t : {-200.0, -40.0, -0.5, 0.0, 0.5, 20.0, 100.0, 400.0, 850.0})
        EXPECT_NEAR(sim::pt100Temperature(sim::pt100Resistance(t)), t, 1e-6) << t;
    EXPECT_NEAR(sim::pt100Resistance(100.0), 138.5055, 1e-4);
}

TEST(Model, RunningVoltageExtremesSinceStart)
{
    sim::SimulatedSensor sensor;
    sensor.setMoisture(30.0);
    ASSERT_TRUE(sensor.start());
    for (double m : {10.0, 60.0, 30.0})
        sensor.setMoisture(m);
    EXPECT_EQ(sensor.readRegister(sim::reg::VoltageMax), sim::rawVoltageForMoisture(60.0));
    EXPECT_EQ(sensor.readRegister(sim::reg::VoltageMin), sim::rawVoltageForMoisture(10.0));
    EXPECT_EQ(sensor.readRegister(sim::reg::RawVoltage), sim::rawVoltageForMoisture(30.0));
    EXPECT_EQ(sensor.readRegister(25), 0);
    EXPECT_EQ(sensor.readRegister(26), 0);
}

} // namespace
