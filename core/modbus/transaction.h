// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a request asks of the engine that sends it (the rate, the time-out, the retries) and how it
// ended, with the line's timing rules both of the engine's doors use.

#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdint>

namespace modbus {

struct MasterSettings
{
    int baud = 9600;   // for the silence between frames and the default time-out
    int timeoutMs = 0; // 0: 200 ms plus the wire time of request and answer
    int retries = 2;   // further attempts after a time-out or a bad CRC
};

// How one request ended.
struct Transaction
{
    enum class Status
    {
        Answered,    // `answer` is the checked answer
        Exception,   // the sensor refused: `answer` is its exception answer
        NoAnswer,    // nothing fitting came within the time-out, at every attempt
        BadCrc,      // the last attempt was answered with a bad CRC
        Malformed,   // an answer with a good CRC that does not fit the request, or see `ambiguous`
        LineLost,    // the device went away; `lineError` says how
        Interrupted, // interrupt() ended it
    };
    Status status = Status::NoAnswer;
    QByteArray answer;
    std::uint8_t exceptionCode = 0;
    int attempts = 0;
    int timeoutMs = 0;
    int strayBytes = 0;   // bytes of the last attempt that belonged to no answer
    int partialBytes = 0; // the start of an answer the last attempt waited on in vain
    QString lineError;
    // For the line's statistics, over every attempt of this request.
    int crcErrors = 0;            // answers with a bad CRC
    int foreignAnswers = 0;       // whole frames from another station passed over
    int echoes = 0;               // copies of the request itself dropped (an echoing adapter)
    std::int64_t responseUs = -1; // last request byte written to the answer's last byte; -1: none
    // Malformed: two answers that fit came, one of them the late answer of an earlier request, and
    // nothing tells which is this request's (`answer` is the first).
    bool ambiguous = false;
};

// The time `bytes` take on the line at `baud`, ten bits a byte (8N1).
std::chrono::microseconds wireTime(int bytes, int baud);
// The silence that ends an RTU frame: 3.5 characters, and 1.75 ms above 19200 Bd.
std::chrono::microseconds frameSilence(int baud);

} // namespace modbus
