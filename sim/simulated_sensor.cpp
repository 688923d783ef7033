// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulated_sensor.h"

#include "sim/answer.h"
#include "sim/request_framer.h"
#include "sim/serial_line.h"
#include "sim/wander.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <utility>

#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace sim {

namespace {

constexpr int kMinGapMillis = 5; // a pty delivers in bursts; below this, frames would be split

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// The faults a sensor shows, in turn; a plan without a count ends the list.
std::deque<FaultPlan> faultQueue(const std::vector<FaultPlan>& plans)
{
    std::deque<FaultPlan> faults;
    for (const FaultPlan& plan : plans) {
        if (plan.fault == Fault::None || plan.count == 0)
            continue;
        faults.push_back(plan);
        if (plan.count < 0)
            break; // lasts for good: nothing after it comes into play
    }
    return faults;
}

// Answers that go out at once meet on the line; where one sensor is silent, its driver is off and
// the line idles high.
Reply superimpose(const std::vector<Reply>& replies)
{
    Reply merged;
    for (const Reply& r : replies) {
        merged.delayMicros = std::max(merged.delayMicros, r.delayMicros);
        merged.closeLine = merged.closeLine || r.closeLine;
        merged.heldGapMillis = std::max(merged.heldGapMillis, r.heldGapMillis);
        merged.lateMillis = std::max(merged.lateMillis, r.lateMillis);
        if (r.bytes.size() > merged.bytes.size())
            merged.bytes.resize(r.bytes.size(), 0xFF);
        for (std::size_t i = 0; i < r.bytes.size(); ++i)
            merged.bytes[i] &= r.bytes[i];
    }
    return merged;
}

} // namespace

struct SimulatedSensor::Impl
{
    explicit Impl(Options o)
        : options(std::move(o)), baud(options.baud), turnaroundMicros(options.turnaroundMicros)
    {
        Unit first;
        first.model.address = options.address;
        units.push_back(first);
    }

    // One sensor on the line and the faults it has still to show.
    struct Unit
    {
        SensorModel model;
        std::deque<FaultPlan> faults;
        // With --wander: where the probe was put, and since when.
        bool wander = false;
        double baseMoisture = 0;
        double baseTemperature = 0;
        std::chrono::steady_clock::time_point since;
        std::uint32_t noise = 0x5eed;
    };

    static Unit unitFor(const SensorSetup& setup)
    {
        Unit u;
        u.model.address = setup.address;
        u.model.moisture = setup.moisture;
        u.model.ohms = pt100Resistance(setup.temperature);
        u.model.writeProtected = setup.writeProtected;
        u.model.baud = setup.baud;
        u.model.resetVoltageExtremes();
        u.faults = faultQueue(setup.faults);
        u.wander = setup.wander;
        u.baseMoisture = setup.moisture;
        u.baseTemperature = setup.temperature;
        u.since = std::chrono::steady_clock::now();
        return u;
    }

    Options options;

    // The sensors and their faults, shared by the API and the worker.
    mutable std::mutex mutex;
    std::vector<Unit> units;
    int baud;
    int turnaroundMicros;
    std::string slave;         // pty slave path, or the served device
    std::string device;        // non-empty in device mode
    std::string startError;    // why the last start failed
    std::mt19937 rng{0x7458u}; // fixed seed: Fault::Garbage is reproducible
    // Fault::LateTwice: the answer held back, and the pause after it (worker thread only).
    Bytes held;
    int heldGapMillis = 0;
    // Fault::Late: answers on their way, each with its time, in order (worker thread only).
    struct LateAnswer
    {
        std::chrono::steady_clock::time_point due;
        Bytes bytes;
    };
    std::deque<LateAnswer> lateAnswers;
    bool everStarted = false;

    std::atomic<std::size_t> requests{0};
    std::atomic<std::size_t> answers{0};
    std::atomic<bool> isRunning{false};
    std::atomic<bool> stopping{false};

    // Owned by the worker while it runs, by start/stop otherwise.
    int lineFd = -1;
    int wake[2] = {-1, -1};
    std::thread worker;

    // The fault for the answer about to go out, counted off its plan. Called with the mutex held.
    static FaultPlan takeFault(std::deque<FaultPlan>& faults, const Bytes& answer)
    {
        if (faults.empty() || !faultApplies(faults.front(), answer))
            return {};
        const FaultPlan plan = faults.front();
        if (plan.count > 0 && --faults.front().count == 0)
            faults.pop_front();
        return plan;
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

    void handleFrame(const Bytes& frame)
    {
        ++requests;
        // A held answer goes out now that the master has asked again, as an answer that came
        // late would; this request's answer follows it after the gap.
        if (!held.empty()) {
            writeBytes(held.data(), held.size());
            held.clear();
            if (!pause(static_cast<long long>(heldGapMillis) * 1000))
                return;
        }
        Reply reply;
        long long delayMicros = 0;
        int piecePause = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            std::vector<Reply> replies;
            // A request sent at another rate than a sensor's reaches it as noise. On a pseudo-
            // terminal the rate the master set stands for the wire's; a device is the wire itself.
            const int sentAt = device.empty() ? lineRate(lineFd) : 0;
            for (Unit& unit : units) {
                if (unit.model.baud != 0 && sentAt != 0 && unit.model.baud != sentAt)
                    continue;
                if (unit.wander) {
                    const double seconds =
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - unit.since).count();
                    const WanderPoint at =
                        wanderAt(unit.baseMoisture, unit.baseTemperature, seconds, unit.noise);
                    unit.model.setMoisture(at.moisture);
                    unit.model.ohms = pt100Resistance(at.temperature);
                }
                std::optional<Bytes> answer = answerRequest(unit.model, frame.data(), frame.size());
                if (answer) {
                    const FaultPlan plan = takeFault(unit.faults, *answer);
                    replies.push_back(spoilAnswer(std::move(*answer), plan, rng));
                }
            }
            if (replies.empty())
                return;
            reply = replies.size() == 1 ? replies.front() : superimpose(replies);
            delayMicros = turnaroundMicros + reply.delayMicros;
            // A pseudo-terminal hands over the request at once: the wire time of both the request
            // and the answer is spent here. On a real device the line itself takes the time.
            if (baud > 0 && device.empty())
                delayMicros +=
                    static_cast<long long>(frame.size() + reply.bytes.size()) * 10 * 1000000 / baud;
            piecePause = options.piecePauseMicros;
        }

        if (reply.closeLine) {
            closeFd(lineFd);
            return;
        }
        if (reply.heldGapMillis >= 0) {
            held = reply.bytes;
            heldGapMillis = reply.heldGapMillis;
            return;
        }
        if (reply.bytes.empty())
            return;
        if (reply.lateMillis >= 0) {
            const auto due = std::chrono::steady_clock::now() +
                             std::chrono::microseconds(delayMicros + reply.lateMillis * 1000LL);
            lateAnswers.push_back({due, reply.bytes});
            return;
        }
        if (delayMicros > 0 && !pause(delayMicros))
            return;
        // Counted before the bytes go out: a master that has read an answer finds it counted.
        ++answers;
        const Bytes& a = reply.bytes;
        if (reply.inPieces) {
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
    }

    // The late answers due now go out.
    void sendDueAnswers()
    {
        while (!lateAnswers.empty() && lateAnswers.front().due <= std::chrono::steady_clock::now()) {
            ++answers;
            writeBytes(lateAnswers.front().bytes.data(), lateAnswers.front().bytes.size());
            lateAnswers.pop_front();
        }
    }

    // `framerMillis` (below 0: none), or less when a late answer falls due before.
    int pollTimeout(int framerMillis) const
    {
        if (lateAnswers.empty())
            return framerMillis;
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
                              lateAnswers.front().due - std::chrono::steady_clock::now())
                              .count();
        const int millis = static_cast<int>(std::max<long long>(0, (left + 999) / 1000));
        return framerMillis < 0 ? millis : std::min(framerMillis, millis);
    }

    void run()
    {
        RequestFramer framer;
        std::uint8_t chunk[256];
        while (!stopping) {
            if (lineFd < 0) { // closed by Fault::CloseLine: idle until stop() or reopen()
                framer.clear();
                pollfd p{wake[0], POLLIN, 0};
                ::poll(&p, 1, -1);
                continue;
            }
            sendDueAnswers();
            pollfd p[2] = {{lineFd, POLLIN, 0}, {wake[0], POLLIN, 0}};
            const int n = ::poll(p, 2, pollTimeout(framer.empty() ? -1 : gapMillis()));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                pause(10000);
                continue;
            }
            if (p[1].revents)
                break;
            if (n == 0) {
                // A silence ended the frame: a longer frame of another function is answered now.
                if (const auto frame = framer.silence())
                    handleFrame(*frame);
                continue;
            }
            bool hungUp = (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) && !(p[0].revents & POLLIN);
            if (p[0].revents & POLLIN) {
                const ssize_t r = ::read(lineFd, chunk, sizeof chunk);
                if (r > 0) {
                    for (const Bytes& frame : framer.add(chunk, static_cast<std::size_t>(r))) {
                        if (lineFd < 0)
                            break;
                        handleFrame(frame);
                    }
                } else if (r == 0 || (errno != EINTR && errno != EAGAIN)) {
                    hungUp = true;
                }
            }
            if (hungUp) {
                // No master has the slave open (a pty reports this until one opens it again):
                // wait instead of spinning on the condition.
                framer.clear();
                pause(10000);
            }
        }
    }

    bool take(OpenedLine line, bool isDevice)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (line.fd < 0) {
            startError = line.error;
            return false;
        }
        lineFd = line.fd;
        slave = line.path;
        device = isDevice ? line.path : std::string();
        startError.clear();
        return true;
    }

    bool openPty() { return take(openPseudoTerminal(), false); }

    bool openDevice(const std::string& path)
    {
        int rate = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            rate = options.baud;
        }
        return take(openSerialDevice(path, rate), true);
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
                for (Unit& unit : units)
                    unit.model.resetVoltageExtremes();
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

std::string SimulatedSensor::startError() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->startError;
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

std::size_t SimulatedSensor::addSensor(const SensorSetup& setup)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->units.push_back(Impl::unitFor(setup));
    return m_impl->units.size() - 1;
}

void SimulatedSensor::replaceSensors(const std::vector<SensorSetup>& setups)
{
    std::vector<Impl::Unit> units;
    for (const SensorSetup& setup : setups)
        units.push_back(Impl::unitFor(setup));
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->units = std::move(units);
}

std::size_t SimulatedSensor::sensorCount() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->units.size();
}

SensorModel SimulatedSensor::sensorModel(std::size_t index) const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return index < m_impl->units.size() ? m_impl->units[index].model : SensorModel();
}

void SimulatedSensor::changeSensor(std::size_t index, const std::function<void(SensorModel&)>& change)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    if (index < m_impl->units.size())
        change(m_impl->units[index].model);
}

void SimulatedSensor::setFaults(std::size_t index, const std::vector<FaultPlan>& plans)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    if (index < m_impl->units.size())
        m_impl->units[index].faults = faultQueue(plans);
}

void SimulatedSensor::setMoisture(double percent)
{
    changeSensor(0, [percent](SensorModel& m) { m.setMoisture(percent); });
}

void SimulatedSensor::setTemperature(double celsius)
{
    setResistance(pt100Resistance(celsius));
}

void SimulatedSensor::setResistance(double ohms)
{
    changeSensor(0, [ohms](SensorModel& m) { m.setResistance(ohms); });
}

double SimulatedSensor::moisture() const
{
    return sensorModel(0).moisture;
}

double SimulatedSensor::resistance() const
{
    return sensorModel(0).ohms;
}

std::uint16_t SimulatedSensor::readRegister(int r) const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->units.empty() ? 0 : m_impl->units.front().model.read(r);
}

void SimulatedSensor::setRegister(int r, std::uint16_t value)
{
    changeSensor(0, [r, value](SensorModel& m) {
        if (r >= 0 && r < kRegisterCount)
            m.registers[static_cast<std::size_t>(r)] = value;
    });
}

std::uint8_t SimulatedSensor::address() const
{
    return sensorModel(0).address;
}

void SimulatedSensor::setAddress(std::uint8_t address)
{
    changeSensor(0, [address](SensorModel& m) { m.address = address; });
}

void SimulatedSensor::setFault(Fault fault, int count)
{
    FaultPlan plan;
    plan.fault = fault;
    plan.count = count;
    setFault(plan);
}

void SimulatedSensor::setFault(const FaultPlan& plan)
{
    setFaults({plan});
}

void SimulatedSensor::setFaults(const std::vector<FaultPlan>& plans)
{
    setFaults(0, plans);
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
