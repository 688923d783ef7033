#pragma once
// A simulated TR58H61 sensor answering Modbus RTU on a pseudo-terminal, for tests, benchmarks and
// `tr58h61-tool --simulate`. Plain C++17 and POSIX: it shares no code with the tool, so the tool's
// frames are checked against an independent implementation.
//
// Besides function 3 on registers 0..29 and function 6 on registers 2..23 the sensor knows:
//  - address 250: a one-register read is answered by any sensor from its own address as
//    [own, 0x03, 0x02, 0x00, own, CRC]; the tool reads the address from byte 0.
//  - function 6 to register 0x0B00 with a value 1..247 changes the address. The answer is six
//    bytes from the new address: [new, 0x06, 0x01, new, CRC]; the tool reads byte 3. Also
//    accepted through address 250. Any other value gets exception 3.
// Other requests on address 250, frames for another address and frames with a bad CRC go
// unanswered.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

// What the sensor does to its next answers instead of answering normally.
enum class Fault
{
    None,       // answer normally
    NoAnswer,   // swallow the request
    Truncated,  // send only the first half of the answer
    BadCrc,     // flip the last CRC byte
    Garbage,    // send random bytes of the answer's length instead
    ExtraBytes, // send the answer followed by a few junk bytes
    Pieces,     // send the answer in three pieces with pauses between them
    ShortCount, // a read answer whose byte count announces more pairs than are sent
    Exception,  // answer with a five-byte Modbus exception (code 4, device failure)
    CloseLine,  // close the master side of the line instead of answering
};

struct Options
{
    std::uint8_t address = 1;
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
    // Serves an existing device (for instance one end of a real serial line or a socat pair).
    bool startOnDevice(const std::string& path);
    // Stops answering and closes the line: a master on the slave side sees the line gone.
    void stop();
    // Closes the current pseudo-terminal and opens a new one, re-pointing linkPath at it.
    bool reopen();

    bool running() const;
    // The device path a master opens (the slave side of the pair, or linkPath when set). On a
    // served device this is the device itself; the master is at the line's other end.
    std::string devicePath() const;
    std::string slavePath() const;

    // The simulated world. Thread-safe.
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
    void setLineRate(int baud, int turnaroundMicros);

    // Counters for tests and benchmarks.
    std::size_t requestsSeen() const; // well-formed frames addressed to anyone
    std::size_t answersSent() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Raw values of the sensor's converters, exposed so tests can reason about the model.
std::uint16_t rawVoltageForMoisture(double percent);
std::uint16_t rawPt100ForResistance(double ohms);
double pt100Resistance(double celsius);
double pt100Temperature(double ohms);

} // namespace sim
