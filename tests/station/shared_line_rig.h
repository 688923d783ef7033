// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A line of simulated sensors as the station owns it: the sensors on a pseudo-terminal, the
// line's engine on a serial port at the other end, the station's own polls at their interval, and
// the line as the fronts see it. Beside it, TCP clients driven from the test's own event loop.

#include "core/modbus/async_master.h"
#include "programs.h"
#include "qt_printers.h"
#include "sim/simulated_sensor.h"
#include "station/line_share.h"
#include "station_harness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSerialPort>
#include <QTimer>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

namespace rig {

using stationtest::application;

// Runs the event loop until `done` holds or `timeoutMs` passed; whether it held.
inline bool spinUntil(const std::function<bool()>& done, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A program run to its end while the test's event loop keeps serving.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
inline Run runServing(const QString& program, const QStringList& arguments, int timeoutMs = 60000)
{
    QProcess process;
    process.start(program, arguments);
    Run run;
    if (!process.waitForStarted(10000))
        return run;
    process.closeWriteChannel();
    const bool ended = spinUntil([&] { return process.state() == QProcess::NotRunning; }, timeoutMs);
    if (!ended) {
        process.kill();
        process.waitForFinished(5000);
    } else if (process.exitStatus() == QProcess::NormalExit) {
        run.exitCode = process.exitCode();
    }
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// The moisture each simulated sensor's probe sits in: station N in 20 + N percent.
inline double moistureOf(int station)
{
    return 20.0 + station + 0.5;
}

inline double temperatureOf(int station)
{
    return 10.0 + 2 * station;
}

// Sensors 1 to `answering` on the line; the stations the station knows go to `configured`
// (those beyond `answering` are silent).
class SharedLineRig
{
public:
    explicit SharedLineRig(int answering = 3, int configured = 4, int intervalMs = 100)
    {
        application();
        sim::Options options;
        options.address = 1;
        line = std::make_unique<sim::SimulatedSensor>(options);
        started = line->start();
        if (!started)
            return;
        std::vector<sim::SensorSetup> sensors;
        for (int s = 1; s <= answering; ++s) {
            sim::SensorSetup setup;
            setup.address = static_cast<std::uint8_t>(s);
            setup.moisture = moistureOf(s);
            setup.temperature = temperatureOf(s);
            sensors.push_back(setup);
        }
        line->replaceSensors(sensors);
        port.setPortName(QString::fromStdString(line->devicePath()));
        started = port.open(QIODevice::ReadWrite) && port.setBaudRate(9600);
        master = std::make_unique<modbus::AsyncMaster>(port, modbus::MasterSettings{9600, 150, 1});
        for (int s = 1; s <= configured; ++s)
            stations.insert(static_cast<std::uint8_t>(s));
        station::SharedLine shared;
        shared.name = QStringLiteral("bus1");
        shared.send = [this](const modbus::Expectation& e, modbus::AsyncMaster::Done done) {
            master->send(e, std::move(done));
        };
        shared.hasStation = [this](std::uint8_t a) { return stations.count(a) > 0; };
        share = std::make_unique<station::LineShare>(shared);
        poll.setInterval(intervalMs);
        QObject::connect(&poll, &QTimer::timeout, [this, answering] { pollRound(answering); });
    }
    ~SharedLineRig()
    {
        poll.stop();
        share.reset();
        // What the test's callback uses may already be gone: the requests still queued end
        // without calling it.
        onPoll = nullptr;
        if (master)
            master->cancelAll();
    }

    // The station's own polls of the answering sensors, each round at the interval.
    void startPolling() { poll.start(); }
    void stopPolling() { poll.stop(); }

    // The register a sensor's firmware gives now, from the simulator's own model.
    std::uint16_t registerOf(int station, int reg) const
    {
        return line->sensorModel(static_cast<std::size_t>(station - 1)).read(reg);
    }

    bool started = false;
    std::unique_ptr<sim::SimulatedSensor> line;
    QSerialPort port;
    std::unique_ptr<modbus::AsyncMaster> master;
    std::set<std::uint8_t> stations;
    std::unique_ptr<station::LineShare> share;
    QTimer poll;
    // Called with each of the station's own polls as it ends.
    std::function<void(int station, const modbus::Transaction&)> onPoll;
    int polls = 0;      // the station's own polls ended
    int pollsRight = 0; // of them, answered with the simulator's moisture

private:
    void pollRound(int answering)
    {
        for (int s = 1; s <= answering; ++s) {
            const auto request = modbus::readFrame(static_cast<std::uint8_t>(s), 3, 0, 2);
            master->send(modbus::expectRegisters(request), [this, s](const modbus::Transaction& t) {
                ++polls;
                if (onPoll)
                    onPoll(s, t);
                if (t.status == modbus::Transaction::Status::Answered &&
                    modbus::registerAt(t.answer, 3) == registerOf(s, 0))
                    ++pollsRight;
            });
        }
    }
};

// A loopback port free at the moment, for a server the test starts that cannot be told to take one.
inline std::uint16_t freePort()
{
    return static_cast<std::uint16_t>(freeLoopbackPort());
}

// A TCP client of a front, non-blocking so that the front in the same thread keeps serving.
class Client
{
public:
    explicit Client(std::uint16_t port, const char* host = "127.0.0.1")
    {
        const bool v6 = std::string(host).find(':') != std::string::npos;
        m_fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (v6) {
            sockaddr_in6 a{};
            a.sin6_family = AF_INET6;
            a.sin6_port = htons(port);
            ::inet_pton(AF_INET6, host, &a.sin6_addr);
            ::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        } else {
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(port);
            ::inet_pton(AF_INET, host, &a.sin_addr);
            ::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        }
    }
    ~Client()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool valid() const { return m_fd >= 0; }
    // Sends what the socket takes now; false when it takes nothing more (the front stopped reading,
    // or closed).
    bool send(const QByteArray& bytes)
    {
        qsizetype done = 0;
        spinUntil(
            [&] {
                const ssize_t n =
                    ::send(m_fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done),
                           MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n > 0)
                    done += n;
                return done == bytes.size() || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
            },
            5000);
        return done == bytes.size();
    }
    // `count` bytes of answer, or what came before the front closed or the time ran out.
    QByteArray receive(int count, int timeoutMs = 5000)
    {
        spinUntil(
            [&] {
                take();
                return m_received.size() >= count || m_closed;
            },
            timeoutMs);
        const QByteArray part = m_received.left(count);
        m_received.remove(0, part.size());
        return part;
    }
    // Whether the front closed the connection within the time.
    bool closedByFront(int timeoutMs = 5000)
    {
        return spinUntil(
            [&] {
                take();
                return m_closed;
            },
            timeoutMs);
    }

private:
    void take()
    {
        char chunk[512];
        for (;;) {
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n > 0) {
                m_received.append(chunk, static_cast<qsizetype>(n));
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                m_closed = true;
            return;
        }
    }

    int m_fd = -1;
    QByteArray m_received;
    bool m_closed = false;
};

} // namespace rig
