// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One line of the station: it owns the device (a serial port, or a TCP connection to an RS-485
// device server), opens it and opens it again when it comes back, and polls each of its stations
// at the station's interval through the line's one engine, one request at a time. A station that
// stopped answering costs one time-out a round and, once offline, is asked less often, so that the
// others keep their interval. Whoever else needs the line (a front sharing it) submits requests
// into the same queue.

#include "station/config.h"

#include "core/measure/poll_schedule.h"
#include "core/modbus/async_master.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSerialPort>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace port {
class DeviceWatch;
class TcpLine;
} // namespace port

namespace station {

// One answered poll, decoded by the core's rules.
struct StationReading
{
    QString line;
    std::uint8_t address = 0;
    QDateTime time; // UTC, when the answer was decoded
    double moisture = 0;
    double temperature = 0;
    QByteArray raw; // the answer as it came
};

// How one poll of a station ended, for the statistics.
struct PollOutcome
{
    QString line;
    std::uint8_t address = 0;
    modbus::Transaction transaction;
    // The answer's time on the line: the engine's figure, or, where it gives none, the time from
    // the request going out to the answer being handed on.
    std::int64_t responseUs = -1;
};

class Line : public QObject
{
    Q_OBJECT

public:
    Line(const LineConfig& config, int offlineAfter, QObject* parent = nullptr);
    ~Line() override;

    // Opens the device and starts polling; a device that is not there is tried again.
    void start();
    const LineConfig& config() const { return m_config; }
    const QString& name() const { return m_config.name; }
    bool isOpen() const { return m_master != nullptr; }
    // The first attempt to open the line has ended (opened or not).
    bool triedOnce() const { return m_triedOnce; }
    // Whether a station answers: nothing until its first poll ended either way.
    std::optional<bool> online(std::uint8_t address) const;

    // Queues a request behind the polls already queued; `done` runs once, later (LineLost while
    // the line is away, Interrupted when the line stops).
    void submit(const modbus::Expectation& expectation, modbus::AsyncMaster::Done done);
    // The line's engine while the line is open, else null; it is replaced when the line returns.
    modbus::AsyncMaster* master() const { return m_master; }

signals:
    void readingDecoded(const station::StationReading& reading);
    void pollEnded(const station::PollOutcome& outcome);
    void opened();
    void openFailed(const QString& reason); // the first failure of a series only
    void lost(const QString& reason);
    void stationAvailability(std::uint8_t address, bool online);
    // The polling loop turned: for the watchdog.
    void progressed();

private:
    struct Slot
    {
        std::uint8_t address = 0;
        measure::PollSchedule schedule{0};
        std::int64_t dueMs = 0;
        int misses = 0; // polls in a row without an answer
        std::optional<bool> online;
    };

    void tryOpen();
    void openSerial();
    void connectTcp();
    void onTcpConnected(int fd, const QString& failure);
    void becameOpen(QIODevice& device);
    void onLost(const QString& reason);
    void pump();
    void poll(Slot& slot, int attempt);
    void pollDone(std::uint8_t address, int attempt, const modbus::Transaction& t, qint64 sentNs);
    Slot* slotOf(std::uint8_t address);

    LineConfig m_config;
    int m_offlineAfter;
    std::vector<Slot> m_slots;
    QElapsedTimer m_clock;
    QTimer m_next;  // the next poll due
    QTimer m_retry; // the next attempt to open the line
    std::unique_ptr<QSerialPort> m_port;
    port::DeviceWatch* m_watch = nullptr;
    std::unique_ptr<port::TcpLine> m_tcp;
    QPointer<modbus::AsyncMaster> m_master;
    bool m_polling = false; // a poll of the schedule is under way
    bool m_triedOnce = false;
    bool m_failing = false; // the last attempt to open failed (said once)
    bool m_connecting = false;
    std::shared_ptr<bool> m_alive; // for a connect that ends after the line went
};

} // namespace station
