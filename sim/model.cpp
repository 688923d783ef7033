// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/model.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// Callendar-Van Dusen constants of an IEC 60751 PT100.
constexpr double kR0 = 100.0;
constexpr double kA = 3.9083e-3;
constexpr double kB = -5.775e-7;
constexpr double kC = -4.183e-12; // only below 0 degC

// The true converter: raw = (R - 84 ohm) / 0.02 ohm. Power-on LA/OF differ from it, so an
// uncalibrated sensor reads a few degrees off until LA/OF are calibrated.
constexpr double kAdcOffsetOhms = 84.0;
constexpr double kAdcOhmsPerUnit = 0.0200;

// Moisture curve: V = 1000 (1 - exp(-M / 60)).
constexpr double kVoltageScale = 1000.0;
constexpr double kMoistureTau = 60.0;

std::uint16_t clampToU16(double v)
{
    if (!(v > 0.0)) // also catches NaN
        return 0;
    if (v >= 65535.0)
        return 65535;
    return static_cast<std::uint16_t>(std::lround(v));
}

double cvd(double t)
{
    double r = kR0 * (1.0 + kA * t + kB * t * t);
    if (t < 0.0)
        r += kR0 * kC * (t - 100.0) * t * t * t;
    return r;
}

double cvdSlope(double t)
{
    double d = kR0 * (kA + 2.0 * kB * t);
    if (t < 0.0)
        d += kR0 * kC * (4.0 * t * t * t - 300.0 * t * t);
    return d;
}

} // namespace

std::uint16_t rawVoltageForMoisture(double percent)
{
    return clampToU16(kVoltageScale * (1.0 - std::exp(-percent / kMoistureTau)));
}

std::uint16_t rawPt100ForResistance(double ohms)
{
    return clampToU16((ohms - kAdcOffsetOhms) / kAdcOhmsPerUnit);
}

double pt100Resistance(double celsius)
{
    return cvd(celsius);
}

double pt100Temperature(double ohms)
{
    if (!std::isfinite(ohms))
        return 0.0;
    // Quadratic inverse, exact at and above 0 degC; beyond about 760 ohm the curve has no real
    // solution and the top of the parabola is returned.
    const double disc = std::max(0.0, kA * kA - 4.0 * kB * (1.0 - ohms / kR0));
    double t = (-kA + std::sqrt(disc)) / (2.0 * kB);
    if (ohms < kR0) {
        // Below 0 degC the C term matters: refine with Newton (the curve is monotonic there).
        for (int i = 0; i < 20; ++i) {
            const double step = (cvd(t) - ohms) / cvdSlope(t);
            t = std::clamp(t - step, -300.0, 0.0);
            if (std::fabs(step) < 1e-9)
                break;
        }
    }
    return t;
}

std::array<std::uint16_t, kRegisterCount> powerOnRegisters()
{
    // The configuration a sensor leaves the factory with: the tool window's design values, so a
    // fresh simulator and a fresh window agree before anything is written.
    static constexpr std::uint16_t kConfig[reg::LastConfig - reg::FirstConfig + 1] = {
        1000,  0,   65535, 0,   1000,       // 2..6: segment coefficients
        1,     0,   0,                      // 7..9: voltage maximum/minimum/present configuration
        0,     168, 268,   322, 384,  394,  // 10..15: point voltages
        0,     217, 342,   400, 934,  1000, // 16..21: point moistures, tenths
        19617, 8688};                       // 22: LA, 23: OF
    std::array<std::uint16_t, kRegisterCount> r{};
    for (int i = reg::FirstConfig; i <= reg::LastConfig; ++i)
        r[i] = kConfig[i - reg::FirstConfig];
    return r;
}

std::uint16_t reportedMoisture(std::uint16_t rawVoltage,
                               const std::array<std::uint16_t, kRegisterCount>& regs)
{
    // Segment k spans points k and k+1; below the first point segment 0 and above the last one
    // segment 4 are extended. No division, so equal or falling point voltages are harmless.
    int k = 0;
    for (int i = 1; i < 5; ++i)
        if (rawVoltage >= regs[reg::PointVoltage0 + i])
            k = i;
    const double tenths =
        regs[reg::PointMoisture0 + k] +
        regs[reg::Coefficient0 + k] * (double(rawVoltage) - regs[reg::PointVoltage0 + k]) / 1000.0;
    return static_cast<std::uint16_t>(std::lround(std::clamp(tenths, 0.0, 1000.0)));
}

std::uint16_t reportedTemperature(std::uint16_t rawPt100,
                                  const std::array<std::uint16_t, kRegisterCount>& regs)
{
    const double ohms = rawPt100 * (regs[reg::La] / 1e6) + static_cast<std::int16_t>(regs[reg::Of]) / 100.0;
    const double tenths = std::clamp(std::round(pt100Temperature(ohms) * 10.0), -32768.0, 32767.0);
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(tenths));
}

SensorModel::SensorModel()
{
    resetVoltageExtremes();
}

double SensorModel::settled(double from, double to, Clock::time_point since) const
{
    double value = to;
    if (from >= 0 && settling.seconds > 0) {
        const double t = std::chrono::duration<double>(Clock::now() - since).count();
        value = to + (from - to) * std::exp(-t / settling.seconds);
    }
    if (settling.noise > 0)
        value += std::uniform_real_distribution<double>(-settling.noise, settling.noise)(noiseSource);
    return value;
}

std::uint16_t SensorModel::rawVoltageNow() const
{
    return clampToU16(settled(voltageFrom, rawVoltageForMoisture(moisture), voltageMoved));
}

std::uint16_t SensorModel::rawPt100Now() const
{
    return clampToU16(settled(pt100From, rawPt100ForResistance(ohms), pt100Moved));
}

std::uint16_t SensorModel::read(int reg) const
{
    switch (reg) {
    case reg::Moisture:
        return reportedMoisture(rawVoltageNow(), registers);
    case reg::Temperature:
        return reportedTemperature(rawPt100Now(), registers);
    case reg::RawPt100:
        return rawPt100Now();
    case reg::RawVoltage:
        return rawVoltageNow();
    default:
        return reg >= 0 && reg < kRegisterCount ? registers[reg] : 0;
    }
}

void SensorModel::setMoisture(double percent)
{
    // The probe starts from where its raw value stands now.
    const double now = settled(voltageFrom, rawVoltageForMoisture(moisture), voltageMoved);
    voltageFrom = settling.seconds > 0 ? now : -1;
    voltageMoved = Clock::now();
    moisture = percent;
    const std::uint16_t v = rawVoltageForMoisture(percent);
    registers[reg::VoltageMax] = std::max(registers[reg::VoltageMax], v);
    registers[reg::VoltageMin] = std::min(registers[reg::VoltageMin], v);
}

void SensorModel::setResistance(double value)
{
    const double now = settled(pt100From, rawPt100ForResistance(ohms), pt100Moved);
    pt100From = settling.seconds > 0 ? now : -1;
    pt100Moved = Clock::now();
    ohms = value;
}

void SensorModel::store(int reg, std::uint16_t value)
{
    constexpr std::uint16_t kLowestSlope = 5000;
    constexpr std::uint16_t kHighestSlope = 65530;
    if (reg == reg::La && keepsSlopeInRange)
        value = std::clamp(value, kLowestSlope, kHighestSlope);
    registers[static_cast<std::size_t>(reg)] = value;
}

void SensorModel::resetVoltageExtremes()
{
    const std::uint16_t v = rawVoltageForMoisture(moisture);
    registers[reg::VoltageMax] = v;
    registers[reg::VoltageMin] = v;
}

} // namespace sim
