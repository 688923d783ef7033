// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/trend/trend_recorder.h"

#include "core/measure/reading.h"

namespace trend {

TrendRecorder::TrendRecorder(measure::ReadingFeed& feed, std::size_t capacity) : m_ring(capacity)
{
    connect(&feed, &measure::ReadingFeed::pollSent, this, &TrendRecorder::onPollSent);
    connect(&feed, &measure::ReadingFeed::readingDecoded, this, &TrendRecorder::onReading);
}

void TrendRecorder::onPollSent(const QDateTime& at)
{
    // The poll before went unanswered: the next one has gone out without its reading.
    if (m_awaiting) {
        m_ring.addMissed(*m_awaiting);
        emit added();
    }
    m_awaiting = at.toMSecsSinceEpoch();
}

void TrendRecorder::onReading(const measure::Reading& reading)
{
    m_awaiting.reset();
    m_ring.addReading(reading);
    emit added();
}

} // namespace trend
