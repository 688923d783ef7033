// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The requests the station's TCP fronts take from their clients: Modbus TCP's MBAP frames and RTU
// frames as a device server passes them, cut out of a client's byte stream, and what the front
// does with each (hand it to the line, or refuse it with a Modbus exception).

#include "core/modbus/answer_check.h"

#include <QByteArray>
#include <cstdint>
#include <functional>

namespace station {

// Modbus exception codes the fronts answer with themselves.
namespace front_exception {
constexpr std::uint8_t IllegalFunction = 0x01;
constexpr std::uint8_t IllegalDataAddress = 0x02;
constexpr std::uint8_t IllegalDataValue = 0x03;
constexpr std::uint8_t GatewayPathUnavailable = 0x0A; // no sensor with that unit id on the line
constexpr std::uint8_t GatewayTargetFailed = 0x0B;    // the sensor did not answer
} // namespace front_exception

// One request cut from a client's stream.
struct FrontScan
{
    enum class Kind
    {
        NeedMore, // a frame has begun; more bytes may complete it
        Request,  // `unit` and `pdu` (function code and data) are the request
        Invalid,  // no request can start here: the client is cut off
    };
    Kind kind = Kind::NeedMore;
    std::uint16_t transaction = 0; // Modbus TCP only
    std::uint8_t unit = 0;
    QByteArray pdu;
    int consumed = 0; // bytes of the stream the request took
};

// A Modbus TCP frame at the start of `stream`: transaction id, protocol id 0, a length of 2 to 254
// (unit id and PDU), the unit id and the PDU.
FrontScan scanMbap(const QByteArray& stream);
// The MBAP frame of an answer PDU.
QByteArray mbapFrame(std::uint16_t transaction, std::uint8_t unit, const QByteArray& pdu);

// An RTU request at the start of `stream`, its CRC checked: the eight bytes of functions 1 to 6,
// the byte-counted writes 15 and 16. Any other function, or a bad CRC, is invalid: a request whose
// length is not known cannot be told from garbage.
FrontScan scanRtuRequest(const QByteArray& stream);
// The RTU frame (address, PDU, CRC).
QByteArray rtuFrame(std::uint8_t address, const QByteArray& pdu);

// What a front does with a request.
struct FrontVerdict
{
    enum class Kind
    {
        Forward,   // `expectation` goes to the line
        Refuse,    // answered with `exceptionCode` without the line
        NoStation, // the line has no sensor at this unit id
    };
    Kind kind = Kind::Refuse;
    modbus::Expectation expectation;
    std::uint8_t exceptionCode = 0;
    bool write = false; // a write that goes to the sensor (for the log)
};

// Reads (functions 3 and 4) are forwarded. A single-register write (function 6) goes on only when
// `writesAllowed` and only to one of the sensor's configuration registers: the address register is
// the station's to keep, and a broadcast is never forwarded. The sensor knows no other function.
FrontVerdict judgeRequest(std::uint8_t unit, const QByteArray& pdu, bool writesAllowed,
                          const std::function<bool(std::uint8_t)>& hasStation);

// The exception answer PDU to `function`.
QByteArray exceptionPdu(std::uint8_t function, std::uint8_t code);

} // namespace station
