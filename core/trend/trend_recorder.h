// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps every poll of a reading feed in a ring: each answered poll as its reading, and each poll
// that got no answer before the next went out as a gap.

#include "core/trend/reading_ring.h"

#include <QDateTime>
#include <QObject>
#include <optional>

namespace measure {
class ReadingFeed;
struct Reading;
} // namespace measure

namespace trend {

class TrendRecorder : public QObject
{
    Q_OBJECT

public:
    TrendRecorder(measure::ReadingFeed& feed, std::size_t capacity = ReadingRing::kDayAt50Ms);

    const ReadingRing& ring() const { return m_ring; }
    // For a benchmark that starts from a day of readings.
    ReadingRing& ring() { return m_ring; }

signals:
    // A sample was added to the ring.
    void added();

private:
    void onPollSent(const QDateTime& at);
    void onReading(const measure::Reading& reading);

    ReadingRing m_ring;
    std::optional<qint64> m_awaiting; // the time of the poll whose answer has not come
};

} // namespace trend
