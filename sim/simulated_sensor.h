// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A simulated TR58H61 sensor answering Modbus RTU on a pseudo-terminal, for tests, benchmarks and
// `tr58h61-tool --simulate`. Plain C++17 and POSIX: it shares no code with the tool, so the tool's
// frames are checked against an independent implementation. What it answers is in answer.h and
// fault.h; this is the line and the thread that serve it.

#include "sim/fault.h"
#include "sim/model.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sim {

// How one sensor comes onto the line: its address, the world its probes sit in, and how it
// misbehaves. Each becomes a SensorModel of its own.
struct SensorSetup
{
    std::uint8_t address = 1;
    double moisture = 25.0;    // percent
    double temperature = 20.0; // degrees Celsius
    bool writeProtected = false;
    bool wander = false; // moisture and temperature follow slow curves around the two above
    int baud = 0;        // on a pseudo-terminal, hears only requests the master sent at this rate; 0: any
    std::vector<FaultPlan> faults; // in turn, as setFaults() takes them
};

struct Options
{
    std::uint8_t address = 1;     // of the one sensor the line starts with
    int baud = 0;                 // 0: no line-rate emulation; otherwise ten bit times per byte
    int turnaroundMicros = 0;     // pause between the end of a request and the start of the answer
    int piecePauseMicros = 20000; // pause between the pieces of Fault::Pieces
    std::string linkPath;         // when set, a symlink to the slave side kept at this path
};

class SimulatedSensor
{
public:
    explicit SimulatedSensor(Options options = {});
    ~SimulatedSensor(); // stops the thread and closes the line

    SimulatedSensor(const SimulatedSensor&) = delete;
    SimulatedSensor& operator=(const SimulatedSensor&) = delete;

    // Opens a new pseudo-terminal pair and starts answering on its master side.
    // Returns false (and leaves the sensor stopped) when no pseudo-terminal can be had.
    bool start();
    // Serves an existing device (for instance one end of a real serial line or a socat pair), set
    // to 8N1 raw without flow control, at Options::baud unless that is 0.
    bool startOnDevice(const std::string& path);
    // Why the last start failed.
    std::string startError() const;
    // Stops answering and closes the line: a master on the slave side sees the line gone.
    void stop();
    // Closes the current pseudo-terminal and opens a new one, re-pointing linkPath at it.
    bool reopen();

    bool running() const;
    // The device path a master opens (the slave side of the pair, or linkPath when set). On a
    // served device this is the device itself; the master is at the line's other end.
    std::string devicePath() const;
    std::string slavePath() const;

    // The sensors on the line. The line starts with one, at Options::address; each answers only
    // its own address (and 250 and the broadcast). When several answer one request, as all do a
    // read to 250, their answers meet on the line: each byte the AND of theirs, as where a driven
    // 0 wins; garbled unless they agree. Thread-safe.
    std::size_t addSensor(const SensorSetup& setup); // its index
    // Every sensor leaves the line and these come on, freshly powered (the swap on a production
    // line); an empty list leaves the line silent.
    void replaceSensors(const std::vector<SensorSetup>& setups);
    std::size_t sensorCount() const;
    // A copy of a sensor's state, or of a default one past the end.
    SensorModel sensorModel(std::size_t index) const;
    // Changes one sensor under the lock; nothing past the end.
    void changeSensor(std::size_t index, const std::function<void(SensorModel&)>& change);
    void setFaults(std::size_t index, const std::vector<FaultPlan>& plans);

    // The first sensor on the line, for a line of one. Thread-safe.
    void setMoisture(double percent);    // soil moisture the probe sits in
    void setTemperature(double celsius); // sets the PT100 resistance from the Callendar-Van Dusen curve
    void setResistance(double ohms);     // sets the PT100 resistance directly
    double moisture() const;
    double resistance() const;

    // Register space, as the Modbus master sees it. Registers 0, 1, 24 and 29 are computed on read.
    std::uint16_t readRegister(int reg) const;
    void setRegister(int reg, std::uint16_t value);
    std::uint8_t address() const;
    void setAddress(std::uint8_t address);

    // Applies `fault` to the next `count` answers (count < 0: until cleared with Fault::None).
    void setFault(Fault fault, int count = -1);
    void setFault(const FaultPlan& plan);
    // The plans in turn, each for its count; a plan without a count ends the list.
    void setFaults(const std::vector<FaultPlan>& plans);
    void setLineRate(int baud, int turnaroundMicros);

    // Counters for tests and benchmarks.
    std::size_t requestsSeen() const; // well-formed frames addressed to anyone
    std::size_t answersSent() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace sim
