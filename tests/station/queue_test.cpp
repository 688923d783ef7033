// SPDX-License-Identifier: GPL-3.0-or-later
// The station's queue on disk as a power loss, a kill and a full disk leave it: what was synced
// is read back in order, a torn last record is left out and written over, the oldest make room
// with a count, and each station's seq goes on from the last across a restart.

#include "station/reading_queue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using station::QueuedReading;
using station::ReadingQueue;

const QString kMqtt = QStringLiteral("mqtt");

// The temporary folder belongs to the fixture, so a test that opens the queue twice finds the
// files of its first queue, while other tests start from an empty folder. The queues are locals of
// the test body and are gone before the folder is removed.
class Queue : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // The default bound of 1 << 20 is 1048576 bytes, far more than the few readings of the tests
    // that use it, so nothing is dropped there. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value.
    std::unique_ptr<ReadingQueue> open(std::int64_t maxBytes = 1 << 20, QStringList consumers = {kMqtt})
    {
        auto queue = std::make_unique<ReadingQueue>();
        QString error;
        EXPECT_TRUE(queue->open(folder(), maxBytes, consumers, error)) << error.toStdString();
        return queue;
    }
    QString folder() const { return m_dir.filePath(QStringLiteral("queue")); }
    static QueuedReading add(ReadingQueue& queue, const char* line, std::uint8_t address,
                             double moisture = 20)
    {
        QString error;
        const auto stored = queue.append(QString::fromLatin1(line), address, 1700000000000, moisture, -0.4,
                                         QByteArray("\x01\x03\x04", 3), error);
        EXPECT_TRUE(stored) << error.toStdString();
        // A failed append has already been reported above; the empty reading lets the test run on
        // without reading an empty optional.
        return stored.value_or(QueuedReading{});
    }
    QStringList segments() const
    {
        // Sorted by name, because the torn record test takes the last entry as the segment written
        // last.
        return QDir(folder()).entryList({QStringLiteral("*.seg")}, QDir::Files, QDir::Name);
    }

    QTemporaryDir m_dir;
};

TEST_F(Queue, ReadsBackInOrderWithEachStationsSeq)
{
    auto queue = open();
    add(*queue, "bus1", 1, 10);
    add(*queue, "bus1", 2, 11);
    add(*queue, "bus1", 1, 12);
    const auto all = queue->readAfter(0, 10);
    ASSERT_EQ(all.size(), 3u);
    // The seq counts per station: address 1 gets 1 and 2, and address 2 in between starts at its
    // own 1.
    EXPECT_EQ(all[0].seq, 1u);
    EXPECT_EQ(all[1].seq, 1u);
    EXPECT_EQ(all[2].seq, 2u);
    EXPECT_EQ(all[2].moisture, 12);
    EXPECT_EQ(all[2].temperature, -0.4);
    EXPECT_EQ(all[2].raw, QByteArray("\x01\x03\x04", 3));
    EXPECT_EQ(queue->readAfter(all[0].id, 1).front().id, all[1].id);
    EXPECT_EQ(queue->pending(kMqtt), 3u);
    // A mark covers what came before it too: acknowledging the second of three readings takes
    // pending from 3 to 1.
    queue->acknowledge(kMqtt, all[1].id);
    EXPECT_EQ(queue->pending(kMqtt), 1u);
}

TEST_F(Queue, ARestartGoesOnFromTheMarkAndTheLastSeq)
{
    std::uint64_t second = 0;
    {
        auto queue = open(8192);
        for (int k = 0; k < 200; ++k) {
            const QueuedReading r = add(*queue, "bus1", 3);
            if (k == 1)
                second = r.id;
        }
        queue->acknowledge(kMqtt, queue->lastId());
        queue->flush();
        // Segments every consumer has are gone; the seq is kept beside them.
        EXPECT_LT(segments().size(), 5);
    }
    auto queue = open(8192);
    EXPECT_EQ(queue->pending(kMqtt), 0u);
    // The 200 readings before the restart were all acknowledged, yet the count goes on at 201.
    EXPECT_EQ(add(*queue, "bus1", 3).seq, 201u);
    EXPECT_GT(queue->lastId(), second);
}

// What a kill in the middle of a write leaves after two whole records.
struct Tail
{
    const char* what;
    QByteArray bytes;
};

// Queue brings the folder and the helpers, WithParamInterface brings GetParam(), which TEST_P
// needs.
class TornQueue : public Queue, public ::testing::WithParamInterface<Tail>
{
};

TEST_P(TornQueue, TheTornLastRecordIsLeftOutAndWrittenOver)
{
    {
        auto queue = open();
        add(*queue, "bus1", 1);
        add(*queue, "bus1", 1);
    }
    // The first queue went with its scope, so the bytes are appended to a file that no queue holds
    // open.
    const QString last = QDir(folder()).filePath(segments().last());
    QFile file(last);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(GetParam().bytes);
    file.close();

    auto queue = open();
    EXPECT_EQ(queue->readAfter(0, 10).size(), 2u);
    const QueuedReading next = add(*queue, "bus1", 1);
    // The torn bytes use up no number: two whole records, then 3.
    EXPECT_EQ(next.seq, 3u);
    // Closed and opened once more to show that the new record can be found from disk and does not
    // lie hidden behind the torn bytes.
    queue.reset();
    auto again = open();
    const auto all = again->readAfter(0, 10);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all.back().id, next.id);
    EXPECT_EQ(all.back().seq, 3u);
}

// The lengths are given because the bytes hold zeros, at which a plain C string would end: the
// first case would shrink from 3 bytes to 1. "abcd" is a literal of its own because a to d are hex
// digits and would be taken into the \x00 before them.
INSTANTIATE_TEST_SUITE_P(
    Kill, TornQueue,
    ::testing::Values(Tail{"half a header", QByteArray("\x30\x00\x00", 3)},
                      Tail{"a header and part of its record",
                           QByteArray("\x30\x00\x00\x00\x12\x34\x56\x78\x01\x02", 10)},
                      Tail{"a whole record with a spoilt CRC", QByteArray("\x04\x00\x00\x00\x00\x00\x00\x00"
                                                                          "abcd",
                                                                          12)},
                      Tail{"zeros from a file grown but not written", QByteArray(64, '\0')}));

TEST_F(Queue, TheOldestMakeRoomAndAreCounted)
{
    auto queue = open(4096);
    std::uint64_t dropped = 0;
    // Connected before the first append, so the sum of the signals can be held against
    // droppedTotal().
    QObject::connect(queue.get(), &ReadingQueue::dropped, [&](std::uint64_t count) { dropped += count; });
    for (int k = 0; k < 400; ++k)
        add(*queue, "bus1", 1);
    EXPECT_LE(queue->sizeBytes(), 4096);
    EXPECT_GT(dropped, 0u);
    EXPECT_EQ(dropped, queue->droppedTotal());
    const auto kept = queue->readAfter(0, 1000);
    ASSERT_FALSE(kept.empty());
    // What is left is the newest, in order, and counted with what went.
    EXPECT_EQ(kept.back().seq, 400u);
    // No reading is lost uncounted: with 30 kept, 370 must have been reported. The read limit of
    // 1000 is above 400, so it cannot cut the list short.
    EXPECT_EQ(kept.size() + dropped, 400u);
    for (std::size_t k = 1; k < kept.size(); ++k)
        EXPECT_EQ(kept[k].seq, kept[k - 1].seq + 1);
    // Nothing was acknowledged, so pending would be 400 if dropped readings still counted.
    EXPECT_EQ(queue->pending(kMqtt), kept.size());
}

TEST_F(Queue, ASmallerBoundTakesTheOldestAtOnce)
{
    auto queue = open(64 * 1024);
    std::uint64_t dropped = 0;
    QObject::connect(queue.get(), &ReadingQueue::dropped, [&](std::uint64_t count) { dropped += count; });
    for (int k = 0; k < 400; ++k)
        add(*queue, "bus1", 1);
    // Both must hold or the rest proves nothing: the 400 readings take more than the coming bound,
    // and none has been dropped yet.
    ASSERT_GT(queue->sizeBytes(), 8192);
    ASSERT_EQ(dropped, 0u);
    queue->setMaxBytes(8192);
    // No append comes between, so the room is made within setMaxBytes() itself.
    EXPECT_LE(queue->sizeBytes(), 8192);
    EXPECT_GT(dropped, 0u);
    const auto kept = queue->readAfter(0, 1000);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back().seq, 400u);
    EXPECT_EQ(kept.size() + dropped, 400u);
    // A larger one keeps what is there.
    queue->setMaxBytes(1 << 20);
    EXPECT_EQ(queue->readAfter(0, 1000).size(), kept.size());
}

TEST_F(Queue, EachConsumerHasItsOwnMark)
{
    const QString influx = QStringLiteral("influxdb");
    {
        auto queue = open(1 << 20, {kMqtt, influx});
        for (int k = 0; k < 5; ++k)
            add(*queue, "bus1", 1);
        // Plain numbers serve as ids here, as the five readings of a new queue are taken to have
        // ids 1 to 5.
        queue->acknowledge(kMqtt, 5);
        queue->acknowledge(influx, 2);
    }
    auto queue = open(1 << 20, {kMqtt, influx});
    EXPECT_EQ(queue->acknowledged(kMqtt), 5u);
    EXPECT_EQ(queue->acknowledged(influx), 2u);
    // Reading on from the slower mark gives ids 3, 4 and 5, though the other consumer has them
    // already.
    EXPECT_EQ(queue->readAfter(queue->acknowledged(influx), 10).size(), 3u);
}

} // namespace
