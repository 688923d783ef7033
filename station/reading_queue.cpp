// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/reading_queue.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace station {

namespace {

// Keeps readings in append-only segment files and remembers for each consumer how far it has
// acknowledged. open rebuilds the state from the counters file, the segments and the marks, and
// has to come before the other calls. append puts a reading on disk before it reports it;
// readAfter hands readings out without removing them; acknowledge moves a mark, which a timer
// later flushes to disk. Segments go as whole files from the oldest end, either once the consumers
// are past them or to keep within the size bound.
constexpr int kFlushMs = 1000;
constexpr const char* kSuffix = ".seg";

// Reads errno, so it must be called before another system call can change it.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Line `east` with address 3 gives `east/3`, the same key in m_seq and in the counters file.
QString seqKey(const QString& line, std::uint8_t address)
{
    return line + QLatin1Char('/') + QString::number(address);
}

// A folder's entries are on disk once it is synced.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// write may take fewer bytes than asked or be interrupted by a signal, so it goes on from where it
// stopped. After false, part of the data may already be in the file; append cuts that off.
bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A mark is two slots of (id, generation, CRC); the newer whole one counts, so a torn write of one
// slot leaves the other.
constexpr int kSlotSize = 20;

// 8 bytes of id, 8 of generation, then the CRC of those 16, all little-endian: the 20 of
// kSlotSize.
QByteArray slotBytes(std::uint64_t id, std::uint64_t generation)
{
    QByteArray slot;
    for (int k = 0; k < 8; ++k)
        slot.append(static_cast<char>((id >> (8 * k)) & 0xFF));
    for (int k = 0; k < 8; ++k)
        slot.append(static_cast<char>((generation >> (8 * k)) & 0xFF));
    const std::uint32_t crc = crc32(slot.constData(), 16);
    for (int k = 0; k < 4; ++k)
        slot.append(static_cast<char>((crc >> (8 * k)) & 0xFF));
    return slot;
}

// The caller makes sure that at + count lies within the bytes. The cast to unsigned char matters
// where char is signed: 0xFF would otherwise widen to all ones and spoil the higher bytes.
std::uint64_t little(const QByteArray& bytes, int at, int count)
{
    std::uint64_t value = 0;
    for (int k = 0; k < count; ++k)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
    return value;
}

} // namespace

ReadingQueue::ReadingQueue(QObject* parent) : QObject(parent)
{
    // Single shot: the timer runs when an acknowledgement is waiting to be written, not all the
    // time.
    m_flush.setSingleShot(true);
    connect(&m_flush, &QTimer::timeout, this, &ReadingQueue::flush);
}

// Writes the marks still waiting for the timer; without this, readings already acknowledged would
// be handed out again after a restart.
ReadingQueue::~ReadingQueue()
{
    flush();
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ReadingQueue::open(const QString& folder, std::int64_t maxBytes, const QStringList& consumers,
                        QString& error)
{
    m_folder = folder;
    bound(maxBytes);
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("%1: cannot make the folder").arg(folder);
        return false;
    }
    // The counters kept when segments went: the seq of each station, the next id.
    QFile counters(QDir(folder).filePath(QStringLiteral("counters")));
    if (counters.open(QIODevice::ReadOnly)) {
        // Lines are `next <id>` or `seq <line>/<address> <count>`, as writeCounters makes them;
        // others are passed over. The segments scanned below can only raise these numbers, never
        // lower them.
        for (const QByteArray& line : counters.readAll().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() == 2 && words[0] == "next")
                m_nextId = std::max<std::uint64_t>(m_nextId, words[1].toULongLong());
            else if (words.size() == 3 && words[0] == "seq")
                m_seq[QString::fromUtf8(words[1])] = words[2].toUInt();
        }
    }
    // The names are ids in 16 hex digits with leading zeros, so order by name is order by id: id
    // 26 is 000000000000001a.seg. The rest of the class relies on m_segments running from oldest
    // to newest.
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("*") + QLatin1String(kSuffix)}, QDir::Files, QDir::Name);
    for (int k = 0; k < names.size(); ++k) {
        Segment segment;
        segment.path = QDir(folder).filePath(names[k]);
        bool ok = false;
        segment.firstId = names[k].left(names[k].size() - 4).toULongLong(&ok, 16);
        if (!ok)
            continue;
        if (!scanSegment(segment, k + 1 == names.size(), error))
            return false;
        m_segments.push_back(segment);
    }
    // After the segments, because a new consumer's mark is taken from the oldest one.
    for (const QString& consumer : consumers)
        addConsumer(consumer);
    // The last segment is continued while it has room; otherwise a new one is made.
    if (m_segments.empty() || m_segments.back().bytes >= m_segmentMax)
        return startSegment(error);
    m_fd = ::open(QFile::encodeName(m_segments.back().path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (m_fd < 0) {
        error = QStringLiteral("%1: %2").arg(m_segments.back().path, systemError());
        return false;
    }
    return true;
}

// Does nothing for a consumer already known, so its mark is not set back.
void ReadingQueue::addConsumer(const QString& consumer)
{
    if (m_marks.count(consumer))
        return;
    Mark mark = readMark(consumer);
    // A new consumer starts with what is still kept.
    if (mark.generation == 0 && !m_segments.empty())
        mark.id = m_segments.front().firstId > 0 ? m_segments.front().firstId - 1 : 0;
    m_marks[consumer] = mark;
}

// Reads a segment from its start and takes from it the last id, the highest seq of each station
// and the length of its whole records. m_nextId ends up above each id found, so no id is given
// twice.
bool ReadingQueue::scanSegment(Segment& segment, bool last, QString& error)
{
    QFile file(segment.path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: %2").arg(segment.path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    std::size_t at = 0;
    while (at < static_cast<std::size_t>(bytes.size())) {
        const DecodedRecord record =
            decodeRecord(bytes.constData() + at, static_cast<std::size_t>(bytes.size()) - at);
        if (record.kind != DecodedRecord::Kind::Ok)
            break; // a torn or spoilt tail: what follows it is not trusted
        segment.lastId = record.reading.id;
        m_nextId = std::max(m_nextId, record.reading.id + 1);
        std::uint32_t& seq = m_seq[seqKey(record.reading.line, record.reading.address)];
        seq = std::max(seq, record.reading.seq);
        at += record.size;
    }
    // Counts whole records only; readAfter reads no further than this, so a spoilt tail left in an
    // older segment stays unread.
    segment.bytes = static_cast<std::int64_t>(at);
    // Records appended behind the torn bytes would never be reached, since a scan stops at the
    // first bad one.
    if (at < static_cast<std::size_t>(bytes.size()) && last) {
        // The last segment is appended to: cut the torn record off first.
        if (::truncate(QFile::encodeName(segment.path).constData(), static_cast<off_t>(at)) != 0) {
            error = QStringLiteral("%1: %2").arg(segment.path, systemError());
            return false;
        }
    }
    return true;
}

// Closes the segment being written and opens one named after the next id. On failure m_fd stays
// -1, and the next append tries again.
bool ReadingQueue::startSegment(QString& error)
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    Segment segment;
    segment.firstId = m_nextId;
    segment.path = QDir(m_folder).filePath(QStringLiteral("%1").arg(m_nextId, 16, 16, QLatin1Char('0')) +
                                           QLatin1String(kSuffix));
    m_fd =
        ::open(QFile::encodeName(segment.path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0640);
    if (m_fd < 0) {
        error = QStringLiteral("%1: %2").arg(segment.path, systemError());
        return false;
    }
    // Syncing the segment later secures its contents; its name in the folder needs this sync of
    // its own.
    syncFolder(m_folder);
    // Since nothing was written to it, the empty segment may carry the same next id and so the
    // same path. Then the file just opened is that very file, and only its old entry goes.
    if (!m_segments.empty() && m_segments.back().lastId == 0) {
        // An empty segment left by a crash between making it and writing to it.
        if (m_segments.back().path != segment.path)
            QFile::remove(m_segments.back().path);
        m_segments.pop_back();
    }
    m_segments.push_back(segment);
    return true;
}

// Returns the reading once it is on disk. The id and seq advance only after fdatasync succeeds, so
// a failed append uses up no number and the next one takes the same.
std::optional<QueuedReading> ReadingQueue::append(const QString& line, std::uint8_t address,
                                                  std::int64_t timeMs, double moisture, double temperature,
                                                  const QByteArray& raw, QString& error)
{
    if (m_fd < 0 && !startSegment(error))
        return std::nullopt;
    // Looked at before writing, so a segment may pass m_segmentMax by part of one record, and a
    // record is never split between two files.
    if (m_segments.back().bytes >= m_segmentMax && !startSegment(error))
        return std::nullopt;
    QueuedReading reading;
    reading.id = m_nextId;
    reading.line = line;
    reading.address = address;
    // A station not seen before starts from 0 in the map, so its first reading gets seq 1.
    reading.seq = m_seq[seqKey(line, address)] + 1;
    reading.timeMs = timeMs;
    reading.moisture = moisture;
    reading.temperature = temperature;
    reading.raw = raw;
    const QByteArray record = encodeRecord(reading);
    Segment& segment = m_segments.back();
    if (!writeAll(m_fd, record.constData(), static_cast<std::size_t>(record.size())) ||
        ::fdatasync(m_fd) != 0) {
        // Built before ftruncate, which may change errno.
        error = QStringLiteral("%1: %2").arg(segment.path, systemError());
        // What went out in part is cut off again, so the next record follows a whole one.
        [[maybe_unused]] const int cut = ::ftruncate(m_fd, static_cast<off_t>(segment.bytes));
        return std::nullopt;
    }
    segment.bytes += record.size();
    segment.lastId = reading.id;
    m_seq[seqKey(line, address)] = reading.seq;
    ++m_nextId;
    // `segment` must not be used after this, as the removal erases from m_segments.
    if (sizeBytes() > m_maxBytes && m_segments.size() > 1)
        removeSegmentsBefore(0, true);
    emit appended(reading);
    return reading;
}

void ReadingQueue::bound(std::int64_t maxBytes)
{
    // At least 4096 bytes in all. 1 MiB gives segments of 64 KiB; 4096 / 16 = 256 is raised to
    // 1024; from 64 MiB on they stay at 4 MiB.
    m_maxBytes = std::max<std::int64_t>(maxBytes, 4096);
    // Small enough that dropping the oldest segment frees little, large enough to be few.
    m_segmentMax = std::clamp<std::int64_t>(m_maxBytes / 16, 1024, 4 * 1024 * 1024);
}

// A lower bound takes effect at once and may drop readings not yet acknowledged; existing segments
// keep their size.
void ReadingQueue::setMaxBytes(std::int64_t maxBytes)
{
    bound(maxBytes);
    if (sizeBytes() > m_maxBytes && m_segments.size() > 1)
        removeSegmentsBefore(0, true);
}

// Up to `max` readings with ids above `afterId`, oldest first, across segments. Marks are left
// alone, so the same call can be repeated until the consumer acknowledges.
std::vector<QueuedReading> ReadingQueue::readAfter(std::uint64_t afterId, std::size_t max)
{
    std::vector<QueuedReading> found;
    for (const Segment& segment : m_segments) {
        if (found.size() >= max)
            break;
        // An empty segment has lastId 0 and is passed over here too.
        if (segment.lastId <= afterId)
            continue;
        QFile file(segment.path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        std::int64_t offset = 0;
        // The hint is where the last record read ended. After reading up to id 100, a call with
        // afterId 100 starts right behind it; one with afterId 50 must start at 0, or 51 to 100
        // would be missed.
        if (m_hint.segmentFirstId == segment.firstId && m_hint.lastId <= afterId &&
            m_hint.offset <= segment.bytes)
            offset = m_hint.offset;
        file.seek(offset);
        const QByteArray bytes = file.read(segment.bytes - offset);
        std::size_t at = 0;
        while (at < static_cast<std::size_t>(bytes.size()) && found.size() < max) {
            const DecodedRecord record =
                decodeRecord(bytes.constData() + at, static_cast<std::size_t>(bytes.size()) - at);
            if (record.kind != DecodedRecord::Kind::Ok)
                break;
            at += record.size;
            if (record.reading.id <= afterId) {
                // Skipped records move the hint as well, so the next call need not decode them
                // again.
                m_hint = {segment.firstId, record.reading.id, offset + static_cast<std::int64_t>(at)};
                continue;
            }
            found.push_back(record.reading);
            m_hint = {segment.firstId, record.reading.id, offset + static_cast<std::int64_t>(at)};
        }
    }
    return found;
}

std::uint64_t ReadingQueue::acknowledged(const QString& consumer) const
{
    const auto it = m_marks.find(consumer);
    return it == m_marks.end() ? 0 : it->second.id;
}

// Covers all readings up to `id`, not that one alone, so a consumer must acknowledge in order. A
// mark never goes back and never passes the last reading.
void ReadingQueue::acknowledge(const QString& consumer, std::uint64_t id)
{
    auto it = m_marks.find(consumer);
    if (it == m_marks.end() || id <= it->second.id)
        return;
    it->second.id = std::min(id, lastId());
    it->second.dirty = true;
    // A running timer is not restarted; otherwise steady acknowledgements would put the flush off
    // again and again.
    if (!m_flush.isActive())
        m_flush.start(kFlushMs);
}

// Readings dropped for room no longer count. With the mark at 10, the oldest segment starting at
// 21 and the last id 30, `from` becomes 20 and 10 are pending.
std::uint64_t ReadingQueue::pending(const QString& consumer) const
{
    std::uint64_t from = acknowledged(consumer);
    if (!m_segments.empty() && m_segments.front().firstId > from + 1)
        from = m_segments.front().firstId - 1;
    return lastId() > from ? lastId() - from : 0;
}

std::int64_t ReadingQueue::sizeBytes() const
{
    std::int64_t total = 0;
    for (const Segment& segment : m_segments)
        total += segment.bytes;
    return total;
}

// Up to here all consumers are done. Without consumers it is the last id, so nothing counts as
// unacknowledged.
std::uint64_t ReadingQueue::lowestMark() const
{
    std::uint64_t lowest = lastId();
    for (const auto& [name, mark] : m_marks)
        lowest = std::min(lowest, mark.id);
    return lowest;
}

void ReadingQueue::flush()
{
    bool any = false;
    for (auto& [name, mark] : m_marks) {
        if (mark.dirty) {
            writeMark(name, mark);
            any = true;
        }
    }
    // Marks of 40 and 25 give keepFrom 26: segments ending at 25 or below may go.
    if (any)
        removeSegmentsBefore(lowestMark() + 1, false);
}

// With `forRoom` it removes the oldest segments until the size fits, acknowledged or not, and
// ignores `keepFrom`. Without it, it stops at the first segment that holds an id of `keepFrom` or
// later.
void ReadingQueue::removeSegmentsBefore(std::uint64_t keepFrom, bool forRoom)
{
    std::uint64_t unacknowledged = 0;
    std::size_t remove = 0;
    std::int64_t size = sizeBytes();
    const std::uint64_t lowest = lowestMark();
    // Never the segment written to.
    while (remove + 1 < m_segments.size()) {
        const Segment& s = m_segments[remove];
        if (forRoom ? size <= m_maxBytes : (s.lastId != 0 && s.lastId >= keepFrom))
            break;
        // Counts what the slowest consumer loses. For a segment of 21 to 30 and a lowest mark of
        // 25 that is 30 - 25 = 5; with a mark of 10 it is 30 - 20 = 10, the whole segment.
        if (forRoom && s.lastId > lowest)
            unacknowledged += s.lastId - std::max(lowest, s.firstId - 1);
        size -= s.bytes;
        ++remove;
    }
    if (remove == 0)
        return;
    // The seq of every station goes on from the last even once its records are gone.
    if (!writeCounters())
        return;
    // The counters are on disk by now. Had writing them failed, the segments would have stayed,
    // and a later call would try again.
    for (std::size_t k = 0; k < remove; ++k)
        QFile::remove(m_segments[k].path);
    m_segments.erase(m_segments.begin(), m_segments.begin() + static_cast<std::ptrdiff_t>(remove));
    // Emitted after the erase, so a receiver that asks the queue sees it as it now is.
    if (forRoom && unacknowledged > 0) {
        m_droppedTotal += unacknowledged;
        emit dropped(unacknowledged);
    }
}

bool ReadingQueue::writeCounters()
{
    QSaveFile file(QDir(m_folder).filePath(QStringLiteral("counters")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = "next " + QByteArray::number(static_cast<qulonglong>(m_nextId)) + '\n';
    for (const auto& [key, seq] : m_seq)
        text += "seq " + key.toUtf8() + ' ' + QByteArray::number(seq) + '\n';
    // The result need not be looked at here: after a failed write commit returns false and the old
    // file stays.
    file.write(text);
    // QSaveFile syncs the file before it takes the name; the folder is synced after.
    if (!file.commit())
        return false;
    syncFolder(m_folder);
    return true;
}

QString ReadingQueue::markPath(const QString& consumer) const
{
    return QDir(m_folder).filePath(QStringLiteral("ack-") + consumer);
}

// Gives generation 0 and the default id when there is no file or no whole slot. A slot of zeros,
// such as the gap before a first write at offset 20, cannot win, as its generation is not above 0.
ReadingQueue::Mark ReadingQueue::readMark(const QString& consumer) const
{
    Mark mark;
    QFile file(markPath(consumer));
    if (!file.open(QIODevice::ReadOnly))
        return mark;
    const QByteArray bytes = file.read(2 * kSlotSize);
    for (int slot = 0; slot + kSlotSize <= bytes.size(); slot += kSlotSize) {
        const QByteArray s = bytes.mid(slot, kSlotSize);
        if (crc32(s.constData(), 16) != little(s, 16, 4))
            continue;
        const std::uint64_t generation = little(s, 8, 8);
        if (generation > mark.generation) {
            mark.generation = generation;
            mark.id = little(s, 0, 8);
        }
    }
    return mark;
}

void ReadingQueue::writeMark(const QString& consumer, Mark& mark)
{
    ++mark.generation;
    const QByteArray slot = slotBytes(mark.id, mark.generation);
    // Opened without O_TRUNC, which would wipe the other slot along with this one.
    const int fd =
        ::open(QFile::encodeName(markPath(consumer)).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0640);
    if (fd < 0)
        return;
    // Even generations go to offset 0, odd ones to 20, so successive writes alternate between the
    // slots.
    const off_t at = static_cast<off_t>((mark.generation % 2) * kSlotSize);
    const bool written = ::pwrite(fd, slot.constData(), kSlotSize, at) == kSlotSize && ::fdatasync(fd) == 0;
    ::close(fd);
    // A mark that did not reach the disk stays dirty, and a later flush writes it again.
    mark.dirty = !written;
}

} // namespace station
