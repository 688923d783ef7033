// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/front_requests.h"

#include "core/modbus/frame.h"
#include "core/params/register_map.h"

namespace station {

namespace {

// Cuts Modbus requests out of a client's byte stream, decides what becomes of them, and frames the
// answers. Both scanners look at the start of the buffer without changing it; the caller drops
// `consumed` bytes before scanning for the next request. They reduce either framing to a unit id
// and a PDU, so judgeRequest works the same for both. No state is kept between calls: an
// incomplete frame is scanned again from its first byte when more has arrived.
constexpr int kMbapHeader = 7; // transaction, protocol, length (two bytes each), unit id
// The unit id and the largest Modbus PDU, 1 + 253 bytes.
constexpr int kMaxMbapLength = 254;
// Address, function, two 16-bit words and the CRC: 1 + 1 + 4 + 2.
constexpr int kFixedRtuRequest = 8;
// 125 registers make 250 data bytes, which still fit the answer's one-byte count.
constexpr int kMaxReadCount = 125;

// The cast keeps bytes from 0x80 up positive where char is signed. The index is not checked;
// callers test the size first.
std::uint8_t byteAt(const QByteArray& bytes, int i)
{
    return static_cast<std::uint8_t>(bytes[i]);
}

// High byte first: 0x01 0x2C gives 300.
std::uint16_t wordAt(const QByteArray& bytes, int i)
{
    return static_cast<std::uint16_t>(byteAt(bytes, i) << 8 | byteAt(bytes, i + 1));
}

// Crc16 takes the index of the last byte covered, not a count: for 8 bytes that is 5, leaving out
// the two CRC bytes. The byte order must match rtuFrame.
bool goodCrc(const QByteArray& frame)
{
    const int n = static_cast<int>(frame.size());
    const modbus::CrcBytes crc =
        modbus::Crc16(reinterpret_cast<const std::uint8_t*>(frame.constData()), n - 3);
    return byteAt(frame, n - 2) == crc.HiByte && byteAt(frame, n - 1) == crc.LoByte;
}

FrontVerdict refuse(std::uint8_t code)
{
    FrontVerdict verdict;
    verdict.kind = FrontVerdict::Kind::Refuse;
    verdict.exceptionCode = code;
    return verdict;
}

// Reads five PDU bytes unchecked, so judgeRequest must test the size before calling it.
modbus::Frame requestFrame(std::uint8_t unit, const QByteArray& pdu)
{
    modbus::Frame frame{};
    frame[0] = unit;
    for (int i = 0; i < 5; ++i)
        frame[static_cast<std::size_t>(i + 1)] = byteAt(pdu, i);
    modbus::sealFrame(frame);
    return frame;
}

} // namespace

FrontScan scanMbap(const QByteArray& stream)
{
    FrontScan scan;
    // Tested as soon as four bytes are there, so a client speaking another protocol is cut off
    // without waiting for a full header.
    if (stream.size() >= 4 && wordAt(stream, 2) != 0) {
        scan.kind = FrontScan::Kind::Invalid;
        return scan;
    }
    if (stream.size() < 6)
        return scan;
    const int length = wordAt(stream, 4);
    // The length counts the unit id and the PDU, so 2 is a bare function code. The upper limit
    // bounds what a client can make the front wait for to 260 bytes.
    if (length < 2 || length > kMaxMbapLength) {
        scan.kind = FrontScan::Kind::Invalid;
        return scan;
    }
    if (stream.size() < 6 + length)
        return scan;
    // A register read has length 6: twelve bytes are consumed, and the PDU is the five from offset
    // 7.
    scan.kind = FrontScan::Kind::Request;
    scan.transaction = wordAt(stream, 0);
    scan.unit = byteAt(stream, 6);
    scan.pdu = stream.mid(kMbapHeader, length - 1);
    scan.consumed = 6 + length;
    return scan;
}

QByteArray mbapFrame(std::uint16_t transaction, std::uint8_t unit, const QByteArray& pdu)
{
    QByteArray frame;
    const int length = static_cast<int>(pdu.size()) + 1;
    for (int word : {static_cast<int>(transaction), 0, length})
        frame.append(static_cast<char>(word >> 8)).append(static_cast<char>(word & 0xFF));
    frame.append(static_cast<char>(unit)).append(pdu);
    return frame;
}

FrontScan scanRtuRequest(const QByteArray& stream)
{
    FrontScan scan;
    if (stream.size() < 2)
        return scan;
    // RTU has no length field, so the function code has to tell where the request ends.
    const std::uint8_t function = byteAt(stream, 1);
    int length = 0;
    if (function >= 1 && function <= 6) {
        length = kFixedRtuRequest;
    } else if (function == 15 || function == 16) {
        if (stream.size() < 7)
            return scan;
        // Seven bytes up to and including the byte count, plus two of CRC: two registers carry 4
        // data bytes, giving 13.
        length = 9 + byteAt(stream, 6);
    } else {
        scan.kind = FrontScan::Kind::Invalid;
        return scan;
    }
    if (stream.size() < length)
        return scan;
    const QByteArray frame = stream.left(length);
    if (!goodCrc(frame)) {
        scan.kind = FrontScan::Kind::Invalid;
        return scan;
    }
    scan.kind = FrontScan::Kind::Request;
    scan.unit = byteAt(frame, 0);
    scan.pdu = frame.mid(1, length - 3);
    scan.consumed = length;
    return scan;
}

QByteArray rtuFrame(std::uint8_t address, const QByteArray& pdu)
{
    QByteArray frame;
    frame.append(static_cast<char>(address)).append(pdu);
    const modbus::CrcBytes crc = modbus::Crc16(reinterpret_cast<const std::uint8_t*>(frame.constData()),
                                               static_cast<int>(frame.size()) - 1);
    frame.append(static_cast<char>(crc.HiByte)).append(static_cast<char>(crc.LoByte));
    return frame;
}

FrontVerdict judgeRequest(std::uint8_t unit, const QByteArray& pdu, bool writesAllowed,
                          const std::function<bool(std::uint8_t)>& hasStation)
{
    if (pdu.isEmpty())
        return refuse(front_exception::IllegalFunction);
    // Asked before the function is looked at, so an absent unit gets the gateway code even for a
    // function that would be refused.
    if (!hasStation(unit)) {
        FrontVerdict verdict;
        verdict.kind = FrontVerdict::Kind::NoStation;
        verdict.exceptionCode = front_exception::GatewayPathUnavailable;
        return verdict;
    }
    const std::uint8_t function = byteAt(pdu, 0);
    const bool read = function == 3 || function == 4;
    const bool write = function == 5 || function == 6 || function == 15 || function == 16;
    // A forbidden write and an unknown function get the same answer.
    if (!read && !(write && writesAllowed))
        return refuse(front_exception::IllegalFunction);
    // The sensor writes one register at a time.
    if (function != 6 && !read)
        return refuse(front_exception::IllegalFunction);
    // What is left is a function code and two words, and requestFrame relies on these five bytes.
    if (pdu.size() != 5)
        return refuse(front_exception::IllegalDataValue);
    FrontVerdict verdict;
    verdict.kind = FrontVerdict::Kind::Forward;
    const modbus::Frame frame = requestFrame(unit, pdu);
    if (read) {
        const int count = wordAt(pdu, 3);
        if (count < 1 || count > kMaxReadCount)
            return refuse(front_exception::IllegalDataValue);
        verdict.expectation = modbus::expectRegisters(frame);
        return verdict;
    }
    if (!params::isRowRegister(wordAt(pdu, 1)))
        return refuse(front_exception::IllegalDataAddress);
    // A sensor confirms function 6 by repeating the request.
    verdict.expectation = modbus::expectEcho(frame);
    verdict.write = true;
    return verdict;
}

// The high bit marks an exception: a refused function 3 is answered with 0x83.
QByteArray exceptionPdu(std::uint8_t function, std::uint8_t code)
{
    QByteArray pdu;
    pdu.append(static_cast<char>(function | 0x80)).append(static_cast<char>(code));
    return pdu;
}

} // namespace station
