// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One reading as the station's queue keeps it on disk: a length and a CRC-32 before the record,
// so that a file cut short by a power loss or a kill ends in a torn record that is recognised and
// left out, never taken for a reading.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace station {

struct QueuedReading
{
    std::uint64_t id = 0; // the queue's own number, rising by one for each reading
    QString line;
    std::uint8_t address = 0;
    std::uint32_t seq = 0;   // the station's own count of readings, from 1
    std::int64_t timeMs = 0; // since the epoch, UTC
    double moisture = 0;
    double temperature = 0;
    QByteArray raw; // the answer as it came
};

// The record's bytes: length (4, little-endian, of what follows the CRC), CRC-32 (4, of the
// payload), payload.
QByteArray encodeRecord(const QueuedReading& reading);

struct DecodedRecord
{
    enum class Kind
    {
        Ok,      // `reading` is the record; `size` bytes were used
        Torn,    // the bytes end inside the record: a write cut short
        Corrupt, // the length or the CRC is wrong, or the payload does not parse
    };
    Kind kind = Kind::Torn;
    QueuedReading reading;
    std::size_t size = 0;
};

// Decodes the record at the start of `bytes`.
DecodedRecord decodeRecord(const char* bytes, std::size_t size);

// The largest record the queue writes or reads.
inline constexpr std::size_t kLargestRecord = 1024;

std::uint32_t crc32(const char* bytes, std::size_t size);

} // namespace station
