// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/line_share.h"

#include <QPointer>
#include <algorithm>

namespace station {

// Queues requests per client and passes them to the line one by one, round robin. submit and each
// finished request call next, which takes one job from the client at the front of m_turns and puts
// it at the back if it has more.
LineShare::LineShare(SharedLine line, QObject* parent) : QObject(parent), m_line(std::move(line)) {}

void LineShare::submit(std::uint64_t client, const modbus::Expectation& expectation,
                       modbus::AsyncMaster::Done done)
{
    std::deque<Job>& jobs = m_waiting[client];
    // A client stands in m_turns once, and only while it has waiting jobs; next relies on this
    // when it takes jobs.front().
    if (jobs.empty())
        m_turns.push_back(client);
    jobs.push_back({expectation, std::move(done)});
    next();
}

void LineShare::forget(std::uint64_t client)
{
    m_waiting.erase(client);
    m_turns.erase(std::remove(m_turns.begin(), m_turns.end(), client), m_turns.end());
    if (m_onLine == client)
        m_onLine = 0;
}

void LineShare::next()
{
    if (m_busy || m_turns.empty())
        return;
    const std::uint64_t client = m_turns.front();
    m_turns.pop_front();
    std::deque<Job>& jobs = m_waiting[client];
    Job job = std::move(jobs.front());
    jobs.pop_front();
    if (jobs.empty())
        m_waiting.erase(client);
    else
        m_turns.push_back(client);
    m_busy = true;
    m_onLine = client;
    QPointer<LineShare> self(this);
    m_line.send(job.expectation, [self, client, done = std::move(job.done)](const modbus::Transaction& t) {
        if (!self)
            return;
        // Freed before done runs, so done may submit again.
        self->m_busy = false;
        const bool stillThere = self->m_onLine == client;
        self->m_onLine = 0;
        if (stillThere && done)
            done(t);
        if (self)
            self->next();
    });
}

} // namespace station
