// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/queue_record.h"

#include <array>
#include <cmath>
#include <cstring>

namespace station {

namespace {

// Turns a reading into a self-checking run of bytes and back. encodeRecord builds the payload
// field by field with put, then sets its length and CRC-32 in front; decodeRecord checks length,
// completeness and CRC in that order before a Reader takes the fields out again. The two must list
// the same fields in the same order and widths, and a change of layout needs a new kVersion.
constexpr std::size_t kHeader = 8;
constexpr std::uint8_t kVersion = 1;

// One entry for each byte value: its remainder after eight shifts with the reflected CRC-32
// polynomial. For n = 128 seven shifts give 1, and the eighth gives 0xEDB88320.
std::array<std::uint32_t, 256> makeTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// Lowest byte first, whatever the machine's own order: 0x0102 in 2 bytes goes out as 02 01.
void put(QByteArray& out, std::uint64_t value, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        out.append(static_cast<char>((value >> (8 * k)) & 0xFF));
}

// The bit pattern is kept, so a double comes back exactly, without rounding through text.
std::uint64_t bitsOf(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A cursor over bytes it does not own. A take that would pass the end returns false and moves
// nothing, so m_at never exceeds m_size.
class Reader
{
public:
    Reader(const char* bytes, std::size_t size)
        : m_bytes(reinterpret_cast<const unsigned char*>(bytes)), m_size(size)
    {
    }
    bool take(std::uint64_t& value, int bytes)
    {
        if (m_at + static_cast<std::size_t>(bytes) > m_size)
            return false;
        value = 0;
        for (int k = 0; k < bytes; ++k)
            value |= static_cast<std::uint64_t>(m_bytes[m_at + k]) << (8 * k);
        m_at += static_cast<std::size_t>(bytes);
        return true;
    }
    bool takeBytes(QByteArray& out, std::size_t count)
    {
        if (m_at + count > m_size)
            return false;
        out = QByteArray(reinterpret_cast<const char*>(m_bytes + m_at), static_cast<int>(count));
        m_at += count;
        return true;
    }
    bool atEnd() const { return m_at == m_size; }

private:
    const unsigned char* m_bytes;
    std::size_t m_size;
    std::size_t m_at = 0;
};

} // namespace

// Starts from all ones and inverts at the end, as the common CRC-32 does: "123456789" gives
// 0xCBF43926, no bytes give 0.
std::uint32_t crc32(const char* bytes, std::size_t size)
{
    static const std::array<std::uint32_t, 256> table = makeTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t k = 0; k < size; ++k)
        c = table[(c ^ static_cast<unsigned char>(bytes[k])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

QByteArray encodeRecord(const QueuedReading& reading)
{
    QByteArray payload;
    // Line and raw are cut to 255 bytes because their lengths are stored in one byte. With 40
    // fixed bytes the payload is at most 550, the record 558, well below kLargestRecord.
    const QByteArray line = reading.line.toUtf8().left(255);
    const QByteArray raw = reading.raw.left(255);
    put(payload, kVersion, 1);
    put(payload, reading.id, 8);
    put(payload, reading.seq, 4);
    put(payload, static_cast<std::uint64_t>(reading.timeMs), 8);
    put(payload, bitsOf(reading.moisture), 8);
    put(payload, bitsOf(reading.temperature), 8);
    put(payload, reading.address, 1);
    put(payload, static_cast<std::uint64_t>(line.size()), 1);
    payload += line;
    put(payload, static_cast<std::uint64_t>(raw.size()), 1);
    payload += raw;
    QByteArray record;
    put(record, static_cast<std::uint64_t>(payload.size()), 4);
    put(record, crc32(payload.constData(), static_cast<std::size_t>(payload.size())), 4);
    return record + payload;
}

DecodedRecord decodeRecord(const char* bytes, std::size_t size)
{
    DecodedRecord decoded;
    Reader header(bytes, std::min(size, kHeader));
    std::uint64_t length = 0;
    std::uint64_t crc = 0;
    if (!header.take(length, 4) || !header.take(crc, 4))
        return decoded; // Torn
    // Checked before the length is used, so a spoilt length is not mistaken for a record still
    // incomplete.
    if (length == 0 || length + kHeader > kLargestRecord) {
        decoded.kind = DecodedRecord::Kind::Corrupt;
        return decoded;
    }
    if (size < kHeader + length)
        return decoded; // Torn
    // From here the bytes are all there, so each early return below means Corrupt, no longer Torn.
    decoded.kind = DecodedRecord::Kind::Corrupt;
    const char* payload = bytes + kHeader;
    if (crc32(payload, length) != crc)
        return decoded;
    Reader r(payload, length);
    std::uint64_t version, id, seq, time, moisture, temperature, address, lineLength, rawLength;
    QByteArray line;
    QByteArray raw;
    // atEnd refuses a payload with bytes left over, even when its CRC matches.
    if (!r.take(version, 1) || version != kVersion || !r.take(id, 8) || !r.take(seq, 4) || !r.take(time, 8) ||
        !r.take(moisture, 8) || !r.take(temperature, 8) || !r.take(address, 1) || !r.take(lineLength, 1) ||
        !r.takeBytes(line, lineLength) || !r.take(rawLength, 1) || !r.takeBytes(raw, rawLength) || !r.atEnd())
        return decoded;
    QueuedReading& q = decoded.reading;
    q.id = id;
    q.seq = static_cast<std::uint32_t>(seq);
    q.timeMs = static_cast<std::int64_t>(time);
    std::memcpy(&q.moisture, &moisture, sizeof q.moisture);
    std::memcpy(&q.temperature, &temperature, sizeof q.temperature);
    q.address = static_cast<std::uint8_t>(address);
    q.line = QString::fromUtf8(line);
    q.raw = raw;
    if (!std::isfinite(q.moisture) || !std::isfinite(q.temperature))
        return decoded;
    decoded.kind = DecodedRecord::Kind::Ok;
    // Set for Ok alone; a caller steps to the next record by it.
    decoded.size = kHeader + length;
    return decoded;
}

} // namespace station
