// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/line.h"

#include "core/measure/poll_logic.h"
#include "core/measure/reading.h"
#include "core/port/serial_device.h"
#include "core/port/tcp_line.h"

#include <QCoreApplication>
#include <unistd.h>

namespace station {

namespace {

// How often a line that is not there is tried again.
constexpr int kReopenMs = 1000;
// A device server gets this long to take the connection.
constexpr int kConnectTimeoutMs = 3000;

using Status = modbus::Transaction::Status;

} // namespace

// Gives each configured address a slot with dueMs 0, so all are due as soon as the line opens.
// Slots are not added or removed afterwards. Nothing is opened until start.
Line::Line(const LineConfig& config, int offlineAfter, QObject* parent)
    : QObject(parent), m_config(config), m_offlineAfter(offlineAfter), m_alive(std::make_shared<bool>(true))
{
    for (const std::uint8_t address : m_config.stations) {
        Slot slot;
        slot.address = address;
        slot.schedule = measure::PollSchedule(m_config.intervalMs);
        m_slots.push_back(slot);
    }
    m_next.setSingleShot(true);
    m_next.setTimerType(Qt::PreciseTimer);
    connect(&m_next, &QTimer::timeout, this, &Line::pump);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &Line::tryOpen);
}

Line::~Line()
{
    *m_alive = false;
    m_next.stop();
    if (m_master) {
        // The callbacks of what was queued must not reach a line half gone.
        disconnect(m_master, nullptr, this, nullptr);
        // Makes pump return at once, should a cancelled request's callback lead there while the
        // engine is being taken down.
        m_polling = true;
        m_master->cancelAll();
        delete m_master;
    }
    if (m_port && m_port->isOpen())
        m_port->close();
}

void Line::start()
{
    // Comes before tryOpen, because an open that succeeds at once reaches pump, which measures due
    // times on this clock.
    m_clock.start();
    tryOpen();
}

// Returns nothing both for an address this line does not poll and for a station whose state is not
// settled yet.
std::optional<bool> Line::online(std::uint8_t address) const
{
    for (const Slot& slot : m_slots)
        if (slot.address == address)
            return slot.online;
    return std::nullopt;
}

void Line::submit(const modbus::Expectation& expectation, modbus::AsyncMaster::Done done)
{
    if (m_master) {
        m_master->send(expectation, std::move(done));
        return;
    }
    // The failure is delivered from the event loop, so done does not run inside submit whether the
    // line is open or not. With this as context, the call is dropped if the line is destroyed
    // first.
    QTimer::singleShot(0, this, [done = std::move(done)] {
        modbus::Transaction t;
        t.status = Status::LineLost;
        t.lineError = QStringLiteral("the line is not open");
        done(t);
    });
}

void Line::tryOpen()
{
    if (m_config.isTcp())
        connectTcp();
    else
        openSerial();
}

void Line::openSerial()
{
    if (!m_port)
        m_port = std::make_unique<QSerialPort>();
    port::LineSettings settings;
    settings.baud = m_config.baud;
    const port::PortOpenFailure failure = port::openSerialDevice(*m_port, m_config.device, settings);
    m_triedOnce = true;
    if (failure.failed()) {
        // Only the first failure of a series is reported, though the attempts go on every
        // kReopenMs; becameOpen clears the flag.
        if (!m_failing)
            emit openFailed(failure.text());
        m_failing = true;
        m_retry.start(kReopenMs);
        return;
    }
    // Made once, at the first successful open. From then on the watch reports both loss and
    // return, and a return goes straight to becameOpen without passing through tryOpen.
    if (!m_watch) {
        m_watch = new port::DeviceWatch(*m_port, this);
        m_watch->setAwaitReturn(true);
        connect(m_watch, &port::DeviceWatch::lost, this, &Line::onLost);
        connect(m_watch, &port::DeviceWatch::returned, this, [this] { becameOpen(*m_port); });
    }
    m_watch->watch(m_config.device, settings);
    becameOpen(*m_port);
}

void Line::connectTcp()
{
    if (m_connecting)
        return;
    m_connecting = true;
    // Resolving and connecting block: in a thread of their own, so that no other line waits.
    std::weak_ptr<bool> alive = m_alive;
    const QString host = m_config.tcpHost;
    const std::uint16_t port = m_config.tcpPort;
    port::TcpLine::connectInBackground(
        host, port, kConnectTimeoutMs, this,
        [this, alive, host, port](int fd, const port::TcpLine::ConnectFailure& failure) {
            // This can run after the line went, so members may be touched only once the flag is
            // seen to be true. An open descriptor has no other owner at this point and is closed
            // here.
            const auto living = alive.lock();
            if (!living || !*living) {
                if (fd >= 0)
                    ::close(fd);
                return;
            }
            const QString why = fd >= 0 ? QString()
                                : failure.timedOut
                                    ? QStringLiteral("%1:%2: no connection within %3 ms")
                                          .arg(host)
                                          .arg(port)
                                          .arg(kConnectTimeoutMs)
                                    : QStringLiteral("%1:%2: %3").arg(host).arg(port).arg(failure.reason);
            onTcpConnected(fd, why);
        });
}

void Line::onTcpConnected(int fd, const QString& failure)
{
    m_connecting = false;
    m_triedOnce = true;
    // A negative descriptor means the connect failed. It is reported and retried as for a serial
    // device.
    if (fd < 0) {
        if (!m_failing)
            emit openFailed(failure);
        m_failing = true;
        m_retry.start(kReopenMs);
        return;
    }
    m_tcp = port::TcpLine::adopt(fd);
    connect(m_tcp.get(), &port::TcpLine::disconnected, this,
            [this] { onLost(QStringLiteral("the device server closed the connection")); });
    connect(m_tcp.get(), &port::TcpLine::failed, this, [this](const QString& reason) {
        onLost(QStringLiteral("the connection failed: %1").arg(reason));
    });
    becameOpen(*m_tcp);
}

// Both kinds of line meet here, at the first open and at each return. A new engine is made each
// time, since onLost gave up the old one. The slots keep their state, so stations that fell due
// while the line was away are polled at once.
void Line::becameOpen(QIODevice& device)
{
    m_failing = false;
    modbus::MasterSettings settings;
    settings.baud = m_config.baud;
    settings.timeoutMs = m_config.timeoutMs;
    // The line tries again itself, and only for a station that answered its last poll: a silent
    // station costs one time-out a round, and one that never answered no more.
    settings.retries = 0;
    m_master = new modbus::AsyncMaster(device, settings, this);
    m_polling = false;
    emit opened();
    pump();
}

void Line::onLost(const QString& reason)
{
    m_next.stop();
    if (m_master) {
        modbus::AsyncMaster* master = m_master;
        // Cleared before cancelAll, so that callbacks of the cancelled requests find the line
        // closed: pump does nothing, and submit answers LineLost instead of queueing on the dying
        // engine.
        m_master = nullptr;
        master->cancelAll();
        // Deleted later, since the loss may be reported from within a call that still uses the
        // engine.
        master->deleteLater();
    }
    m_polling = false;
    emit lost(reason);
    if (m_tcp) {
        // Not from inside the socket's own signal.
        m_tcp.release()->deleteLater();
        m_retry.start(kReopenMs);
    }
    // A serial device is reopened by its watch when it is back.
}

Line::Slot* Line::slotOf(std::uint8_t address)
{
    for (Slot& slot : m_slots)
        if (slot.address == address)
            return &slot;
    return nullptr;
}

// The heart of the polling: picks the slot that is due earliest and either polls it or sleeps
// until it is due. It may be called at any time, as it returns when the line is closed or a poll
// is under way. pollDone calls it again, which keeps the loop turning.
void Line::pump()
{
    if (!m_master || m_polling || m_slots.empty())
        return;
    Slot* next = &m_slots.front();
    // The strict comparison lets the station configured first win a tie, so at the start, with
    // every dueMs at 0, the first in the list is asked first.
    for (Slot& slot : m_slots)
        if (slot.dueMs < next->dueMs)
            next = &slot;
    const std::int64_t now = m_clock.elapsed();
    if (next->dueMs > now) {
        // A slot due at 5000 with the clock at 4200 gives a pause of 800 ms. The cap of one day
        // keeps the value within the timer's int; pump then simply looks again.
        m_next.start(static_cast<int>(std::min<std::int64_t>(next->dueMs - now, 86400000)));
        return;
    }
    // True only for a station known to be offline. One whose state is still unset does not equal
    // false and keeps the normal interval.
    const bool offline = next->online == false;
    const std::int64_t due = next->schedule.pollStarted(now);
    // Set before the poll goes out, so a poll cut off by a lost line is not repeated at once but
    // waits for its next turn.
    next->dueMs = offline ? now + m_config.effectiveOfflineIntervalMs() : due;
    poll(*next, 0);
}

void Line::poll(Slot& slot, int attempt)
{
    m_polling = true;
    // The callback carries the address and finds the slot again through slotOf, rather than
    // holding a reference into m_slots.
    const std::uint8_t address = slot.address;
    const modbus::Expectation expectation =
        modbus::expectRegisters(measure::measurementPollFrame(QString::number(address)));
    QElapsedTimer* clock = &m_clock;
    // When the request went out, for a response time where the engine gives none.
    auto sentNs = std::make_shared<qint64>(-1);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(m_master, &modbus::AsyncMaster::requestSent, this,
                          [sentNs, clock](const modbus::Frame&) { *sentNs = clock->nsecsElapsed(); });
    QPointer<Line> self(this);
    m_master->send(expectation, [self, address, attempt, sentNs, connection](const modbus::Transaction& t) {
        QObject::disconnect(*connection);
        if (self)
            self->pollDone(address, attempt, t, *sentNs);
    });
}

void Line::pollDone(std::uint8_t address, int attempt, const modbus::Transaction& t, qint64 sentNs)
{
    m_polling = false;
    Slot* slot = slotOf(address);
    // Returns without calling pump; becameOpen starts the loop again with the new engine.
    if (!slot || t.status == Status::Interrupted || t.status == Status::LineLost)
        return; // the line went: nothing is counted against the station
    emit progressed();
    PollOutcome outcome{m_config.name, address, t, t.responseUs};
    // Falls back on the line's own clock when the engine gives no time: 12,400,000 ns since
    // sending become 12400 µs. Other outcomes keep the negative value.
    if (outcome.responseUs < 0 && sentNs >= 0 && t.status == Status::Answered)
        outcome.responseUs = (m_clock.nsecsElapsed() - sentNs) / 1000;
    emit pollEnded(outcome);

    if (t.status == Status::Answered) {
        const measure::Reading reading =
            measure::decodeReading(t.answer, QString::fromLatin1(measure::kMeasurementStartText), address,
                                   QDateTime::currentDateTimeUtc());
        // True for an unset state as well as for offline, so the first answer ever is announced
        // too.
        if (slot->online != true) {
            if (slot->online == false) {
                // Back at its own interval from now.
                slot->schedule = measure::PollSchedule(m_config.intervalMs);
                // Replaces the longer offline pause that pump set before this poll.
                slot->dueMs = slot->schedule.pollStarted(m_clock.elapsed());
            }
            slot->online = true;
            emit stationAvailability(address, true);
        }
        slot->misses = 0;
        // An answer without both values still counts the station as online; only the reading is
        // not passed on.
        if (reading.moisture && reading.temperature)
            emit readingDecoded(StationReading{m_config.name, address, reading.time, *reading.moisture,
                                               *reading.temperature, t.answer});
        pump();
        return;
    }
    const bool mayRetry = t.status == Status::NoAnswer || t.status == Status::BadCrc;
    // Retries go only to a station that answered its last round. With retries at 2 it gets up to
    // three requests; if all fail, misses becomes 1 and the next round sends just one.
    if (mayRetry && slot->online == true && slot->misses == 0 && attempt < m_config.retries && m_master) {
        poll(*slot, attempt + 1);
        return;
    }
    ++slot->misses;
    // Also reached from the unset state, so a station that never answered is announced as offline
    // after m_offlineAfter misses. Later misses do not announce it again.
    if (slot->misses >= m_offlineAfter && slot->online != false) {
        slot->online = false;
        slot->dueMs = m_clock.elapsed() + m_config.effectiveOfflineIntervalMs();
        emit stationAvailability(address, false);
    }
    pump();
}

} // namespace station
