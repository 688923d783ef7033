// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a checked master accepts as the answer to a request: the layouts this sensor answers with,
// and a scan of the bytes received so far that finds the answer among line noise and frames for
// other stations, checking CRC, station, function and byte count.

#include "core/modbus/frame.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace modbus {

// The shapes of answer a request is met with.
enum class AnswerLayout
{
    Registers,     // station, function, byte count 2n, n registers, CRC
    Echo,          // the request itself, eight bytes
    AddressChange, // the sensor's own six bytes (byte 3 the new address), or the echo
};

// What the answer to one request must look like.
struct Expectation
{
    Frame request{};
    AnswerLayout layout = AnswerLayout::Registers;
    int registerCount = 0;   // for AnswerLayout::Registers
    bool anyStation = false; // a request to 250 is answered from the sensor's own address
    // The sensor may answer an address change from its new address already.
    std::uint8_t otherStation = 0;
};

// A read of the registers the request asks for (its bytes 4 and 5).
Expectation expectRegisters(const Frame& request);
// A write answered by its echo.
Expectation expectEcho(const Frame& request);
// An address change: the sensor's own answer from the old or the new address, or the echo.
Expectation expectAddressChange(const Frame& request);

// The full length of the answer a request expects when all goes well.
int expectedAnswerLength(const Expectation& expectation);

// The outcome of scanning the bytes received after a request.
struct AnswerScan
{
    enum class Kind
    {
        NeedMore,  // no answer yet; more bytes may complete one
        Answer,    // `frame` is the answer
        Exception, // `frame` is an exception answer carrying `exceptionCode`
        Malformed, // `frame` came from the station with a good CRC but does not fit the request
    };
    Kind kind = Kind::NeedMore;
    QByteArray frame;
    std::uint8_t exceptionCode = 0;
    // The first bytes received had the station and function of the answer but a bad CRC.
    bool firstHadBadCrc = false;
    // Bytes received before the answer that belong to no answer (noise, other stations).
    int skipped = 0;
    // Whole frames with a good CRC from another station among the skipped bytes.
    int foreignFrames = 0;
};

// Looks for the answer in `received`, sliding over bytes that start none. A candidate that
// cannot be decided yet ends the scan with NeedMore; the next scan with more bytes goes on.
AnswerScan scanAnswer(const QByteArray& received, const Expectation& expectation);

// The standard name of a Modbus exception code ("illegal data address"), or "exception N".
QString exceptionName(std::uint8_t code);

} // namespace modbus
