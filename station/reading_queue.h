// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The station's readings on disk until every consumer (the MQTT broker, a time-series database)
// has them: append-only segment files of records with a length and a CRC each, every reading
// synced before anyone is handed it, and per consumer a mark of what it acknowledged. A kill at
// any moment leaves at most a torn last record, which is left out. Bounded: the oldest segment
// goes to make room, and what it held unacknowledged is counted. It also keeps each station's
// count of readings (seq), so that a restart goes on from the last.

#include "station/queue_record.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace station {

class ReadingQueue : public QObject
{
    Q_OBJECT

public:
    explicit ReadingQueue(QObject* parent = nullptr);
    ~ReadingQueue() override;

    // Opens (or makes) the queue in `folder`, each of `consumers` with its own mark. False with
    // the reason in `error`.
    bool open(const QString& folder, std::int64_t maxBytes, const QStringList& consumers, QString& error);
    // A new bound (a reload): what no longer fits goes at once, the oldest first, and is counted.
    void setMaxBytes(std::int64_t maxBytes);
    std::int64_t maxBytes() const { return m_maxBytes; }
    // A consumer named after the queue was opened (a front started later).
    void addConsumer(const QString& consumer);

    // Stores a reading with its station's next seq, synced to disk; nothing, with the reason in
    // `error`, when the disk refused it.
    std::optional<QueuedReading> append(const QString& line, std::uint8_t address, std::int64_t timeMs,
                                        double moisture, double temperature, const QByteArray& raw,
                                        QString& error);
    // Up to `max` readings after `afterId`, in the order they were stored.
    std::vector<QueuedReading> readAfter(std::uint64_t afterId, std::size_t max);
    // What `consumer` has acknowledged: every reading up to this id.
    std::uint64_t acknowledged(const QString& consumer) const;
    // `consumer` has every reading up to `id`; segments every consumer has are removed.
    void acknowledge(const QString& consumer, std::uint64_t id);
    // The id of the last reading stored (0: none yet).
    std::uint64_t lastId() const { return m_nextId - 1; }
    // Readings stored and not yet acknowledged by `consumer`, as far as they are still kept.
    std::uint64_t pending(const QString& consumer) const;
    std::int64_t sizeBytes() const;
    // Readings dropped to make room since the queue was opened.
    std::uint64_t droppedTotal() const { return m_droppedTotal; }
    // Writes the marks now (the queue also does so within a second of a change).
    void flush();

signals:
    // A reading is on disk: consumers may send it.
    void appended(const station::QueuedReading& reading);
    // The oldest readings went to make room; `count` of them were not yet acknowledged by all.
    void dropped(std::uint64_t count);

private:
    struct Segment
    {
        std::uint64_t firstId = 0;
        std::uint64_t lastId = 0; // 0 while empty
        std::int64_t bytes = 0;
        QString path;
    };
    struct Mark
    {
        std::uint64_t id = 0;
        std::uint64_t generation = 0;
        bool dirty = false;
    };

    void bound(std::int64_t maxBytes);
    bool scanSegment(Segment& segment, bool last, QString& error);
    bool startSegment(QString& error);
    void removeSegmentsBefore(std::uint64_t keepFrom, bool forRoom);
    bool writeCounters();
    std::uint64_t lowestMark() const;
    QString markPath(const QString& consumer) const;
    Mark readMark(const QString& consumer) const;
    void writeMark(const QString& consumer, Mark& mark);

    QString m_folder;
    std::int64_t m_maxBytes = 0;
    std::int64_t m_segmentMax = 0;
    std::vector<Segment> m_segments; // oldest first; the last is written to
    int m_fd = -1;                   // the last segment, for appending
    std::uint64_t m_nextId = 1;
    std::map<QString, std::uint32_t> m_seq; // "line/address" -> last seq given
    std::map<QString, Mark> m_marks;
    std::uint64_t m_droppedTotal = 0;
    QTimer m_flush;
    // Where the last read ended, so that a consumer reading on does not scan a segment again.
    struct ReadHint
    {
        std::uint64_t segmentFirstId = 0;
        std::uint64_t lastId = 0;
        std::int64_t offset = 0;
    } m_hint;
};

} // namespace station
