// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/modbus/answer_check.h"

namespace modbus {

namespace {

// Set in the function byte of an exception answer: a request with function 0x03 is refused with
// 0x83.
constexpr std::uint8_t kExceptionBit = 0x80;
constexpr int kExceptionLength = 5;
constexpr int kEchoLength = 8;
constexpr int kSensorChangeLength = 6;
// The frame around the data of a register answer: station, function, byte count and the CRC.
constexpr int kRegisterFrameOverhead = 5;

// How one start position was judged. NotHere and BadCrc let the scan move on to a later byte;
// NeedMore and Found end it.
enum class Verdict
{
    NotHere,  // no answer starts at this byte
    NeedMore, // one may, once more bytes have come
    BadCrc,   // the header fits, the CRC does not
    Found,
};

struct Candidate
{
    Verdict verdict = Verdict::NotHere;
    AnswerScan::Kind kind = AnswerScan::Kind::NeedMore;
    int length = 0;
};

Candidate found(AnswerScan::Kind kind, int length)
{
    return {Verdict::Found, kind, length};
}

Candidate verdict(Verdict v)
{
    return {v, AnswerScan::Kind::NeedMore, 0};
}

// Reads without a bounds check: callers must first make sure that `length` bytes have arrived from
// `begin`. Crc16 gets the index of the last byte before the CRC, 5 for an eight-byte frame.
bool crcValidAt(const QByteArray& bytes, int begin, int length)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData()) + begin;
    const CrcBytes crc = Crc16(data, length - 3);
    return data[length - 2] == crc.HiByte && data[length - 1] == crc.LoByte;
}

// An otherStation of 0 means there is none; without that test a 0 byte in noise would pass as a
// station.
bool stationAccepted(std::uint8_t station, const Expectation& expectation)
{
    return expectation.anyStation || station == expectation.request[0] ||
           (expectation.otherStation != 0 && station == expectation.otherStation);
}

// An echo names the register its request wrote: the echo of another write (a late one) is no
// answer to this request. The value it carries is the caller's to compare.
Candidate echoAt(const QByteArray& bytes, int begin, const Expectation& expectation)
{
    if (bytes.size() - begin < kEchoLength)
        return verdict(Verdict::NeedMore);
    if (!crcValidAt(bytes, begin, kEchoLength))
        return verdict(Verdict::BadCrc);
    // Station and function were matched in candidateAt, so only the register bytes are left to
    // compare. This comes after the CRC check, so that a damaged register byte counts as BadCrc
    // and not as another write's echo.
    for (int k = 2; k < 4; ++k) {
        if (static_cast<std::uint8_t>(bytes[begin + k]) != expectation.request[static_cast<std::size_t>(k)])
            return verdict(Verdict::NotHere);
    }
    return found(AnswerScan::Kind::Answer, kEchoLength);
}

// Tries the length the request calls for first, then the one the answer announces. For two
// registers that is 4 + 5 = 9 bytes; an answer with byte count 2 and a good CRC over 7 bytes is
// Malformed instead of being waited on until the time-out.
Candidate registersAt(const QByteArray& bytes, int begin, const Expectation& expectation)
{
    const int available = bytes.size() - begin;
    if (available < 3)
        return verdict(Verdict::NeedMore);
    const int byteCount = static_cast<std::uint8_t>(bytes[begin + 2]);
    const int expectedCount = 2 * expectation.registerCount;
    const int length = expectedCount + kRegisterFrameOverhead;
    if (available >= length && crcValidAt(bytes, begin, length))
        return found(byteCount == expectedCount ? AnswerScan::Kind::Answer : AnswerScan::Kind::Malformed,
                     length);
    // A genuine answer of another size: its own byte count and a good CRC over that length.
    const int announced = byteCount + kRegisterFrameOverhead;
    if (byteCount != expectedCount && available >= announced && crcValidAt(bytes, begin, announced))
        return found(AnswerScan::Kind::Malformed, announced);
    // A byte count above the expected one does not prolong the wait: with 9 expected and 11
    // announced, nine bytes without a valid CRC give BadCrc. A later scan holding all eleven still
    // finds the longer frame.
    if (available < length)
        return verdict(Verdict::NeedMore);
    return verdict(Verdict::BadCrc);
}

Candidate addressChangeAt(const QByteArray& bytes, int begin, const Expectation& expectation)
{
    // Four bytes are enough to tell the two shapes apart by byte 3; the full length is checked
    // afterwards for the shape chosen.
    if (bytes.size() - begin < 4)
        return verdict(Verdict::NeedMore);
    // The echo carries the register's low byte, 0, in byte 3; the sensor's own answer carries the
    // new address there, never 0.
    if (bytes[begin + 3] == 0)
        return echoAt(bytes, begin, expectation);
    if (bytes.size() - begin < kSensorChangeLength)
        return verdict(Verdict::NeedMore);
    if (!crcValidAt(bytes, begin, kSensorChangeLength))
        return verdict(Verdict::BadCrc);
    return found(AnswerScan::Kind::Answer, kSensorChangeLength);
}

// The length of a whole frame with a good CRC from another station at `begin`, or 0: an answer to
// a read, an exception, a write's echo or an address change's own answer.
int foreignFrameAt(const QByteArray& bytes, int begin)
{
    const int available = bytes.size() - begin;
    if (available < kExceptionLength)
        return 0;
    const auto function = static_cast<std::uint8_t>(bytes[begin + 1]);
    // Up to two lengths to try; a 0 entry is unused and skipped below.
    int lengths[2] = {0, 0};
    if ((function & kExceptionBit) != 0)
        lengths[0] = kExceptionLength;
    else if (function >= 1 && function <= 4)
        lengths[0] = static_cast<std::uint8_t>(bytes[begin + 2]) + kRegisterFrameOverhead;
    else {
        // The function alone does not tell an echo from an address change's own answer, so both
        // lengths are tried and the CRC decides.
        lengths[0] = kEchoLength;
        lengths[1] = kSensorChangeLength;
    }
    for (const int length : lengths) {
        if (length > 0 && available >= length && crcValidAt(bytes, begin, length))
            return length;
    }
    return 0;
}

Candidate candidateAt(const QByteArray& bytes, int begin, const Expectation& expectation)
{
    if (!stationAccepted(static_cast<std::uint8_t>(bytes[begin]), expectation))
        return verdict(Verdict::NotHere);
    // The last byte received may be the station of an answer still arriving, so it is kept as a
    // possible start.
    if (bytes.size() - begin < 2)
        return verdict(Verdict::NeedMore);
    const std::uint8_t function = expectation.request[1];
    const auto answered = static_cast<std::uint8_t>(bytes[begin + 1]);
    // Tested before the plain function comparison, which would rule an exception out as NotHere.
    if (answered == (function | kExceptionBit)) {
        if (bytes.size() - begin < kExceptionLength)
            return verdict(Verdict::NeedMore);
        if (!crcValidAt(bytes, begin, kExceptionLength))
            return verdict(Verdict::BadCrc);
        return found(AnswerScan::Kind::Exception, kExceptionLength);
    }
    if (answered != function)
        return verdict(Verdict::NotHere);
    switch (expectation.layout) {
    case AnswerLayout::Registers:
        return registersAt(bytes, begin, expectation);
    case AnswerLayout::Echo:
        return echoAt(bytes, begin, expectation);
    case AnswerLayout::AddressChange:
        return addressChangeAt(bytes, begin, expectation);
    }
    return verdict(Verdict::NotHere);
}

} // namespace

Expectation expectRegisters(const Frame& request)
{
    Expectation expectation;
    expectation.request = request;
    expectation.layout = AnswerLayout::Registers;
    // High byte first: bytes 0 and 2 ask for 2 registers.
    expectation.registerCount = request[4] * 256 + request[5];
    return expectation;
}

Expectation expectEcho(const Frame& request)
{
    Expectation expectation;
    expectation.request = request;
    expectation.layout = AnswerLayout::Echo;
    return expectation;
}

Expectation expectAddressChange(const Frame& request)
{
    Expectation expectation;
    expectation.request = request;
    expectation.layout = AnswerLayout::AddressChange;
    // Byte 5 is the low byte of the value written, which is the new address.
    expectation.otherStation = request[5];
    return expectation;
}

// Two registers give 2 * 2 + 5 = 9. An address change counts as eight, the longer of its two
// accepted shapes.
int expectedAnswerLength(const Expectation& expectation)
{
    switch (expectation.layout) {
    case AnswerLayout::Registers:
        return 2 * expectation.registerCount + kRegisterFrameOverhead;
    case AnswerLayout::Echo:
    case AnswerLayout::AddressChange:
        return kEchoLength;
    }
    return kEchoLength;
}

// Keeps nothing between calls: each scan starts again at byte 0, so the caller passes the bytes
// gathered so far, not just the newest ones.
AnswerScan scanAnswer(const QByteArray& received, const Expectation& expectation)
{
    AnswerScan scan;
    for (int begin = 0; begin < received.size(); ++begin) {
        const Candidate candidate = candidateAt(received, begin, expectation);
        switch (candidate.verdict) {
        case Verdict::NotHere:
            // NotHere also covers an accepted station with another function or register; those
            // bytes are passed one at a time and not counted as foreign.
            if (!stationAccepted(static_cast<std::uint8_t>(received[begin]), expectation)) {
                if (const int length = foreignFrameAt(received, begin)) {
                    ++scan.foreignFrames;
                    // The loop's own increment adds the last step: a nine-byte frame at 0 resumes
                    // at 9. Jumping over the whole frame keeps its data bytes from being tried as
                    // the start of an answer.
                    begin += length - 1;
                }
            }
            continue;
        case Verdict::BadCrc:
            // Stays set even if the scan later finds an answer or stops at an undecided candidate.
            if (begin == 0)
                scan.firstHadBadCrc = true;
            continue;
        case Verdict::NeedMore:
            // Later bytes are not looked at, even if they hold a whole answer, until this
            // candidate is decided. The kind is still NeedMore from its default.
            scan.skipped = begin;
            return scan;
        case Verdict::Found:
            scan.kind = candidate.kind;
            scan.frame = received.mid(begin, candidate.length);
            if (candidate.kind == AnswerScan::Kind::Exception)
                scan.exceptionCode = static_cast<std::uint8_t>(received[begin + 2]);
            scan.skipped = begin;
            return scan;
        }
    }
    // No start is left, so all bytes count as skipped while the kind stays NeedMore; empty input
    // ends here with 0.
    scan.skipped = static_cast<int>(received.size());
    return scan;
}

// Codes without a case, such as 0, 7 and 9, come out by number: "exception 7".
QString exceptionName(std::uint8_t code)
{
    switch (code) {
    case 1:
        return QStringLiteral("illegal function");
    case 2:
        return QStringLiteral("illegal data address");
    case 3:
        return QStringLiteral("illegal data value");
    case 4:
        return QStringLiteral("server device failure");
    case 5:
        return QStringLiteral("acknowledge");
    case 6:
        return QStringLiteral("server device busy");
    case 8:
        return QStringLiteral("memory parity error");
    case 10:
        return QStringLiteral("gateway path unavailable");
    case 11:
        return QStringLiteral("gateway target device failed to respond");
    default:
        return QStringLiteral("exception %1").arg(code);
    }
}

} // namespace modbus
