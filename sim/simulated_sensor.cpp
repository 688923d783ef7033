#include "sim/simulated_sensor.h"

#include "sim/crc16.h"
#include "sim/model.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <random>
#include <utility>

#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

namespace {

constexpr std::uint8_t kAnyAddress = 250; // answered by whatever address the sensor has
constexpr std::uint16_t kAddressRegister = 0x0B00;
constexpr std::size_t kRequestSize = 8;  // every function-3 and function-6 request
constexpr std::size_t kMaxPending = 512; // bound on garbage kept while looking for a frame
constexpr int kMinGapMillis = 5;         // a pty delivers in bursts; below this, frames would be split

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool makeRaw(int fd)
{
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        return false;
    ::cfmakeraw(&t);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return ::tcsetattr(fd, TCSANOW, &t) == 0;
}

speed_t speedFor(int baud)
{
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return B0;
    }
}

void appendCrc(std::vector<std::uint8_t>& frame)
{
    const std::uint16_t crc = crc16(frame.data(), frame.size());
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
}

std::vector<std::uint8_t> exceptionFrame(std::uint8_t address, std::uint8_t function, std::uint8_t code)
{
    std::vector<std::uint8_t> f{address, static_cast<std::uint8_t>(function | 0x80), code};
    appendCrc(f);
    return f;
}

} // namespace

struct SimulatedSensor::Impl
{
    explicit Impl(Options o)
        : options(std::move(o)), regs(powerOnRegisters()), address(options.address), baud(options.baud),
          turnaroundMicros(options.turnaroundMicros)
    {
        const std::uint16_t v = rawVoltageForMoisture(moisture);
        regs[reg::VoltageMax] = v;
        regs[reg::VoltageMin] = v;
    }

    Options options;

    // The world and the register space, shared by the API and the worker.
    mutable std::mutex mutex;
    std::array<std::uint16_t, kRegisterCount> regs;
    double moisture = 25.0;
    double ohms = pt100Resistance(20.0);
    std::uint8_t address;
    Fault fault = Fault::None;
    int faultCount = 0;
    int baud;
    int turnaroundMicros;
    std::string slave;         // pty slave path, or the served device
    std::string device;        // non-empty in device mode
    std::mt19937 rng{0x7458u}; // fixed seed: Fault::Garbage is reproducible
    bool everStarted = false;

    std::atomic<std::size_t> requests{0};
    std::atomic<std::size_t> answers{0};
    std::atomic<bool> isRunning{false};
    std::atomic<bool> stopping{false};

    // Owned by the worker while it runs, by start/stop otherwise.
    int lineFd = -1;
    int wake[2] = {-1, -1};
    std::thread worker;

    std::uint16_t readLocked(int r) const
    {
        if (r < 0 || r >= kRegisterCount)
            return 0;
        switch (r) {
        case reg::Moisture:
            return reportedMoisture(rawVoltageForMoisture(moisture), regs);
        case reg::Temperature:
            return reportedTemperature(rawPt100ForResistance(ohms), regs);
        case reg::RawPt100:
            return rawPt100ForResistance(ohms);
        case reg::RawVoltage:
            return rawVoltageForMoisture(moisture);
        default:
            return regs[r];
        }
    }

    // Waits up to `micros`, returning false when stop() asked the worker to end.
    bool pause(long long micros)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(micros);
        while (!stopping) {
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
                                  until - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0)
                return true;
            // ppoll: a millisecond poll() would round every line-rate pause up by half a millisecond.
            pollfd p{wake[0], POLLIN, 0};
            const timespec wait{static_cast<time_t>(left / 1000000),
                                static_cast<long>(left % 1000000) * 1000};
            ::ppoll(&p, 1, &wait, nullptr);
        }
        return false;
    }

    int gapMillis() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        // 3.5 character times of 10 bits, never below what a pty's delivery jitter needs.
        const int lineGap = baud > 0 ? (35 * 1000 + baud - 1) / baud : 0;
        return std::max(kMinGapMillis, lineGap);
    }

    void writeBytes(const std::uint8_t* data, std::size_t size)
    {
        // Non-blocking: a master that stopped reading must not wedge the worker; what does not fit
        // is lost, as on a real line nobody listens to.
        while (size > 0 && lineFd >= 0) {
            const ssize_t n = ::write(lineFd, data, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            data += n;
            size -= static_cast<std::size_t>(n);
        }
    }

    // Builds the answer to one CRC-valid frame; empty when the sensor stays silent.
    std::vector<std::uint8_t> answerFor(const std::uint8_t* f, std::size_t size)
    {
        const std::uint8_t to = f[0];
        if (to != address && to != kAnyAddress)
            return {};
        const std::uint8_t function = f[1];
        const bool standard = size == kRequestSize && (function == 3 || function == 6);
        const int first = standard ? (f[2] << 8) | f[3] : 0;
        const int value = standard ? (f[4] << 8) | f[5] : 0;

        if (to == kAnyAddress) {
            // Address 250 lets the tool find a sensor of unknown address: a one-register read
            // answers [own address, 3, 2, 0, own address, CRC] (the tool takes byte 0). The
            // address change is accepted too; anything else on 250 goes unanswered.
            if (standard && function == 3 && value == 1) {
                std::vector<std::uint8_t> a{address, 3, 2, 0, address};
                appendCrc(a);
                return a;
            }
            if (!(standard && function == 6 && first == kAddressRegister))
                return {};
        }

        if (!standard)
            return exceptionFrame(address, function, 1); // illegal function

        if (function == 3) {
            const int count = value;
            if (count == 0 || count > 125 || first + count > kRegisterCount)
                return exceptionFrame(address, 3, 2); // illegal data address
            std::vector<std::uint8_t> a{address, 3, static_cast<std::uint8_t>(2 * count)};
            for (int r = first; r < first + count; ++r) {
                const std::uint16_t v = readLocked(r);
                a.push_back(static_cast<std::uint8_t>(v >> 8));
                a.push_back(static_cast<std::uint8_t>(v & 0xFF));
            }
            appendCrc(a);
            return a;
        }

        // function 6
        if (first == kAddressRegister) {
            if (value < 1 || value > 247)
                return exceptionFrame(address, 6, 3); // illegal data value
            address = static_cast<std::uint8_t>(value);
            // Six bytes, the new address both first and in byte 3: [new, 6, 1, new, CRC].
            std::vector<std::uint8_t> a{address, 6, 1, address};
            appendCrc(a);
            return a;
        }
        if (first < reg::FirstConfig || first > reg::LastConfig)
            return exceptionFrame(address, 6, 2);
        regs[first] = static_cast<std::uint16_t>(value);
        return std::vector<std::uint8_t>(f, f + size); // the echo
    }

    void handleFrame(const std::uint8_t* f, std::size_t size)
    {
        ++requests;
        std::vector<std::uint8_t> a;
        Fault applied = Fault::None;
        long long delayMicros = 0;
        int piecePause = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            a = answerFor(f, size);
            if (a.empty())
                return;
            if (faultCount != 0) {
                applied = fault;
                if (faultCount > 0 && --faultCount == 0)
                    fault = Fault::None;
            }
            delayMicros = turnaroundMicros;
            // A pseudo-terminal hands over the request at once: the wire time of both the request
            // and the answer is spent here. On a real device the line itself takes the time.
            if (baud > 0 && device.empty())
                delayMicros += static_cast<long long>(size + a.size()) * 10 * 1000000 / baud;
            piecePause = options.piecePauseMicros;

            switch (applied) {
            case Fault::Truncated:
                a.resize(a.size() / 2);
                break;
            case Fault::BadCrc:
                a.back() ^= 0xFF;
                break;
            case Fault::Garbage:
                for (auto& b : a)
                    b = static_cast<std::uint8_t>(rng() & 0xFF);
                break;
            case Fault::ExtraBytes:
                a.insert(a.end(), {0x00, 0xFF, 0x5A});
                break;
            case Fault::ShortCount:
                if (a[1] == 3 && a.size() >= 5) {
                    a[2] = static_cast<std::uint8_t>(a[2] + 4); // two pairs more than follow
                    a.resize(a.size() - 2);
                    appendCrc(a);
                }
                break;
            case Fault::Exception:
                a = exceptionFrame(a[0], f[1], 4);
                break;
            default:
                break;
            }
        }

        if (applied == Fault::NoAnswer)
            return;
        if (applied == Fault::CloseLine) {
            closeFd(lineFd);
            return;
        }
        if (delayMicros > 0 && !pause(delayMicros))
            return;
        if (applied == Fault::Pieces) {
            const std::size_t cut1 = a.size() / 3, cut2 = 2 * a.size() / 3;
            writeBytes(a.data(), cut1);
            if (!pause(piecePause))
                return;
            writeBytes(a.data() + cut1, cut2 - cut1);
            if (!pause(piecePause))
                return;
            writeBytes(a.data() + cut2, a.size() - cut2);
        } else {
            writeBytes(a.data(), a.size());
        }
        ++answers;
    }

    // Takes every 8-byte CRC-valid frame out of `pending`, sliding over bytes that start none.
    void extractFrames(std::vector<std::uint8_t>& pending)
    {
        std::size_t pos = 0;
        while (pending.size() - pos >= kRequestSize && lineFd >= 0) {
            if (crcValid(pending.data() + pos, kRequestSize)) {
                handleFrame(pending.data() + pos, kRequestSize);
                pending.erase(pending.begin(), pending.begin() + static_cast<long>(pos + kRequestSize));
                pos = 0;
            } else {
                ++pos;
            }
        }
        if (pending.size() > kMaxPending)
            pending.erase(pending.begin(), pending.end() - static_cast<long>(kRequestSize));
    }

    // A silence ended the frame: a longer frame of another function is answered when it is whole.
    void frameGap(std::vector<std::uint8_t>& pending)
    {
        if (pending.size() >= 4 && pending.size() != kRequestSize && crcValid(pending.data(), pending.size()))
            handleFrame(pending.data(), pending.size());
        pending.clear();
    }

    void run()
    {
        std::vector<std::uint8_t> pending;
        std::uint8_t chunk[256];
        while (!stopping) {
            if (lineFd < 0) { // closed by Fault::CloseLine: idle until stop() or reopen()
                pending.clear();
                pollfd p{wake[0], POLLIN, 0};
                ::poll(&p, 1, -1);
                continue;
            }
            pollfd p[2] = {{lineFd, POLLIN, 0}, {wake[0], POLLIN, 0}};
            const int n = ::poll(p, 2, pending.empty() ? -1 : gapMillis());
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                pause(10000);
                continue;
            }
            if (p[1].revents)
                break;
            if (n == 0) {
                frameGap(pending);
                continue;
            }
            bool hungUp = (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) && !(p[0].revents & POLLIN);
            if (p[0].revents & POLLIN) {
                const ssize_t r = ::read(lineFd, chunk, sizeof chunk);
                if (r > 0) {
                    pending.insert(pending.end(), chunk, chunk + r);
                    extractFrames(pending);
                } else if (r == 0 || (errno != EINTR && errno != EAGAIN)) {
                    hungUp = true;
                }
            }
            if (hungUp) {
                // No master has the slave open (a pty reports this until one opens it again):
                // wait instead of spinning on the condition.
                pending.clear();
                pause(10000);
            }
        }
    }

    bool openPty()
    {
        int fd = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (fd < 0)
            return false;
        char name[256];
        if (::grantpt(fd) != 0 || ::unlockpt(fd) != 0 || ::ptsname_r(fd, name, sizeof name) != 0) {
            ::close(fd);
            return false;
        }
        // Raw mode on the slave side, so a master sees the bytes as sent; the setting outlives
        // this descriptor. Not kept open: a master's close then flushes the line as on a real port.
        const int s = ::open(name, O_RDWR | O_NOCTTY);
        if (s < 0 || !makeRaw(s)) {
            if (s >= 0)
                ::close(s);
            ::close(fd);
            return false;
        }
        ::close(s);
        std::lock_guard<std::mutex> lock(mutex);
        lineFd = fd;
        slave = name;
        device.clear();
        return true;
    }

    bool openDevice(const std::string& path)
    {
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
        if (fd < 0)
            return false;
        if (::isatty(fd)) {
            termios t{};
            if (::tcgetattr(fd, &t) == 0) {
                ::cfmakeraw(&t);
                t.c_cflag |= CLOCAL | CREAD;
                const speed_t s = speedFor(options.baud);
                if (s != B0) {
                    ::cfsetispeed(&t, s);
                    ::cfsetospeed(&t, s);
                }
                ::tcsetattr(fd, TCSANOW, &t);
            }
        }
        std::lock_guard<std::mutex> lock(mutex);
        lineFd = fd;
        slave = path;
        device = path;
        return true;
    }

    void pointLink()
    {
        if (options.linkPath.empty())
            return;
        // Symlink under a temporary name, then rename: a master never finds the link missing.
        const std::string tmp = options.linkPath + ".tmp" + std::to_string(::getpid());
        ::unlink(tmp.c_str());
        if (::symlink(slavePath().c_str(), tmp.c_str()) == 0 &&
            ::rename(tmp.c_str(), options.linkPath.c_str()) != 0)
            ::unlink(tmp.c_str());
    }

    void removeLink()
    {
        if (options.linkPath.empty())
            return;
        char target[512];
        const ssize_t n = ::readlink(options.linkPath.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == slavePath())
            ::unlink(options.linkPath.c_str());
    }

    std::string slavePath() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return slave;
    }

    bool launch()
    {
        if (::pipe(wake) != 0) {
            closeFd(lineFd);
            return false;
        }
        ::fcntl(lineFd, F_SETFL, ::fcntl(lineFd, F_GETFL) | O_NONBLOCK);
        ::fcntl(wake[1], F_SETFL, ::fcntl(wake[1], F_GETFL) | O_NONBLOCK);
        stopping = false;
        {
            // The running maximum and minimum count from the first start: the power-on of the line.
            std::lock_guard<std::mutex> lock(mutex);
            if (!everStarted) {
                everStarted = true;
                const std::uint16_t v = rawVoltageForMoisture(moisture);
                regs[reg::VoltageMax] = v;
                regs[reg::VoltageMin] = v;
            }
        }
        pointLink();
        worker = std::thread([this] { run(); });
        isRunning = true;
        return true;
    }

    void halt(bool unlinkToo)
    {
        if (!isRunning)
            return;
        stopping = true;
        const char c = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake[1], &c, 1);
        if (worker.joinable())
            worker.join();
        closeFd(lineFd);
        closeFd(wake[0]);
        closeFd(wake[1]);
        if (unlinkToo)
            removeLink();
        isRunning = false;
    }
};

SimulatedSensor::SimulatedSensor(Options options) : m_impl(std::make_unique<Impl>(std::move(options))) {}

SimulatedSensor::~SimulatedSensor()
{
    stop();
}

bool SimulatedSensor::start()
{
    if (m_impl->isRunning)
        return true;
    return m_impl->openPty() && m_impl->launch();
}

bool SimulatedSensor::startOnDevice(const std::string& path)
{
    if (m_impl->isRunning)
        return false;
    return m_impl->openDevice(path) && m_impl->launch();
}

void SimulatedSensor::stop()
{
    m_impl->halt(true);
}

bool SimulatedSensor::reopen()
{
    std::string device;
    {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        device = m_impl->device;
    }
    // The link stays in place until launch() re-points it, so it is never missing.
    m_impl->halt(false);
    return (device.empty() ? m_impl->openPty() : m_impl->openDevice(device)) && m_impl->launch();
}

bool SimulatedSensor::running() const
{
    return m_impl->isRunning;
}

std::string SimulatedSensor::devicePath() const
{
    return m_impl->options.linkPath.empty() ? m_impl->slavePath() : m_impl->options.linkPath;
}

std::string SimulatedSensor::slavePath() const
{
    return m_impl->slavePath();
}

void SimulatedSensor::setMoisture(double percent)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->moisture = percent;
    const std::uint16_t v = rawVoltageForMoisture(percent);
    auto& r = m_impl->regs;
    r[reg::VoltageMax] = std::max(r[reg::VoltageMax], v);
    r[reg::VoltageMin] = std::min(r[reg::VoltageMin], v);
}

void SimulatedSensor::setTemperature(double celsius)
{
    setResistance(pt100Resistance(celsius));
}

void SimulatedSensor::setResistance(double ohms)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->ohms = ohms;
}

double SimulatedSensor::moisture() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->moisture;
}

double SimulatedSensor::resistance() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->ohms;
}

std::uint16_t SimulatedSensor::readRegister(int r) const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->readLocked(r);
}

void SimulatedSensor::setRegister(int r, std::uint16_t value)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    if (r >= 0 && r < kRegisterCount)
        m_impl->regs[r] = value;
}

std::uint8_t SimulatedSensor::address() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->address;
}

void SimulatedSensor::setAddress(std::uint8_t address)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->address = address;
}

void SimulatedSensor::setFault(Fault fault, int count)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->fault = fault;
    m_impl->faultCount = fault == Fault::None ? 0 : count;
}

void SimulatedSensor::setLineRate(int baud, int turnaroundMicros)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->baud = std::max(0, baud);
    m_impl->turnaroundMicros = std::max(0, turnaroundMicros);
}

std::size_t SimulatedSensor::requestsSeen() const
{
    return m_impl->requests;
}

std::size_t SimulatedSensor::answersSent() const
{
    return m_impl->answers;
}

} // namespace sim
