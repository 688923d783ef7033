// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sensor's physics and firmware arithmetic, kept apart from the line handling so tests can
// reason about it directly.

#include <array>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

namespace sim {

constexpr int kRegisterCount = 30; // registers 0..29

namespace reg {
constexpr int Moisture = 0;        // tenths of a percent, computed
constexpr int Temperature = 1;     // tenths of a degree, two's complement, computed
constexpr int Coefficient0 = 2;    // 2..6: slope of each moisture segment, tenths per raw unit x 1000
constexpr int PointVoltage0 = 10;  // 10..15: raw voltage of each calibration point
constexpr int PointMoisture0 = 16; // 16..21: moisture of each calibration point, tenths
constexpr int La = 22;             // PT100 slope, ohms per raw unit x 1e6
constexpr int Of = 23;             // PT100 offset, ohms x 100, signed
constexpr int RawPt100 = 24;       // computed
constexpr int VoltageMax = 27;     // running maximum of the raw voltage
constexpr int VoltageMin = 28;     // running minimum of the raw voltage
constexpr int RawVoltage = 29;     // computed
constexpr int FirstConfig = 2;
constexpr int LastConfig = 23;
} // namespace reg

using Bytes = std::vector<std::uint8_t>;

// Power-on register values (computed and running registers read 0 here).
std::array<std::uint16_t, kRegisterCount> powerOnRegisters();

// What the firmware reports from its raw inputs and its configuration registers.
std::uint16_t reportedMoisture(std::uint16_t rawVoltage,
                               const std::array<std::uint16_t, kRegisterCount>& regs);
std::uint16_t reportedTemperature(std::uint16_t rawPt100,
                                  const std::array<std::uint16_t, kRegisterCount>& regs);

// Raw values of the sensor's converters.
std::uint16_t rawVoltageForMoisture(double percent);
std::uint16_t rawPt100ForResistance(double ohms);
double pt100Resistance(double celsius);
double pt100Temperature(double ohms);

// How a probe's raw value moves when the world around it changes: towards the new value with a
// time constant, as a probe pushed into soil or a PT100 put into a bath does, with noise on top.
// Both 0: the raw value follows at once and holds still.
struct Settling
{
    double seconds = 0; // time constant
    double noise = 0;   // each reading off by up to this many raw units, either way
};

// One sensor: its bus address, its register space and the world its probes sit in.
struct SensorModel
{
    std::uint8_t address = 1;
    std::array<std::uint16_t, kRegisterCount> registers = powerOnRegisters();
    double moisture = 25.0;              // percent, the soil the probe sits in
    double ohms = pt100Resistance(20.0); // the PT100's resistance
    bool writeProtected = false;         // parameter writes refused with exception 4
    int baud = 0;                        // hears only requests sent at this rate; 0: at any
    Settling settling;
    // A firmware that keeps the slope LA within the range its label gives (5000 to 65530) and
    // stores a value outside it at the nearer end.
    bool keepsSlopeInRange = false;

    SensorModel();
    // A register as a master reads it: 0, 1, 24 and 29 are computed from the world; 0 outside.
    std::uint16_t read(int reg) const;
    // Moves the probe, keeping the running voltage maximum and minimum.
    void setMoisture(double percent);
    void setResistance(double ohms);
    // A written configuration register, as the firmware stores it.
    void store(int reg, std::uint16_t value);
    // The raw values now: settling towards the world's, with the noise of one reading.
    std::uint16_t rawVoltageNow() const;
    std::uint16_t rawPt100Now() const;
    // Starts the running voltage maximum and minimum afresh at the present voltage (power-on).
    void resetVoltageExtremes();

private:
    using Clock = std::chrono::steady_clock;
    double settled(double from, double to, Clock::time_point since) const;
    double voltageFrom = -1; // the raw values the probes settle from (-1: settled)
    double pt100From = -1;
    Clock::time_point voltageMoved{};
    Clock::time_point pt100Moved{};
    mutable std::minstd_rand noiseSource{0x58u};
};

} // namespace sim
