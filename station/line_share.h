// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A line of the station as its TCP fronts see it, and the turn-taking of their clients on it.

#include "core/modbus/async_master.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>

namespace station {

// What a front needs of a line: a way to queue a request on it between the station's own polls
// (the line's engine answers it later, on the event thread), and which sensors the line has.
struct SharedLine
{
    QString name;
    std::function<void(const modbus::Expectation&, modbus::AsyncMaster::Done)> send;
    std::function<bool(std::uint8_t address)> hasStation;
};

// Hands the clients' requests to the line one at a time, the clients of both fronts taking turns,
// so that a poll of the station's own waits for at most one client request however many clients
// ask, and no client holds the others up.
class LineShare : public QObject
{
    Q_OBJECT

public:
    explicit LineShare(SharedLine line, QObject* parent = nullptr);

    const SharedLine& line() const { return m_line; }
    // An id for a new client, unique on this line.
    std::uint64_t newClient() { return ++m_lastClient; }
    // Queues a client's request; `done` runs when the line answered it (never for a client
    // forgotten before).
    void submit(std::uint64_t client, const modbus::Expectation& expectation, modbus::AsyncMaster::Done done);
    // The client went: its waiting requests are dropped, the answer to the one on the line too.
    void forget(std::uint64_t client);

private:
    struct Job
    {
        modbus::Expectation expectation;
        modbus::AsyncMaster::Done done;
    };

    void next();

    SharedLine m_line;
    std::deque<std::uint64_t> m_turns;
    std::map<std::uint64_t, std::deque<Job>> m_waiting;
    bool m_busy = false;
    std::uint64_t m_onLine = 0; // the client whose request is on the line
    std::uint64_t m_lastClient = 0;
};

} // namespace station
