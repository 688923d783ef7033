// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/modbus/attempt_end.h"

namespace modbus {

namespace {

// The answer's time-out on top of its wire time: a sensor's own turnaround and the adapter's.
constexpr int kTimeoutMarginMs = 200;
constexpr int kRequestLength = 8;

} // namespace

Transaction::Status statusOf(AnswerScan::Kind kind)
{
    switch (kind) {
    case AnswerScan::Kind::Answer:
        return Transaction::Status::Answered;
    case AnswerScan::Kind::Exception:
        return Transaction::Status::Exception;
    // RequestCycle tests for NeedMore before it calls takeAnswer, so there this case only keeps
    // the switch complete.
    case AnswerScan::Kind::Malformed:
    case AnswerScan::Kind::NeedMore:
        break;
    }
    return Transaction::Status::Malformed;
}

void takeAnswer(Transaction& t, const AnswerScan& scan, std::int64_t responseUs)
{
    t.answer = scan.frame;
    // Stray bytes, status and exception code are overwritten by each call, while the CRC and
    // foreign counts add up over a request's attempts.
    t.strayBytes = scan.skipped;
    t.status = statusOf(scan.kind);
    t.exceptionCode = scan.kind == AnswerScan::Kind::Exception ? scan.exceptionCode : 0;
    t.crcErrors += scan.firstHadBadCrc ? 1 : 0;
    t.foreignAnswers += scan.foreignFrames;
    t.responseUs = responseUs;
}

void endBySilence(Transaction& t, const AnswerScan& scan, int receivedBytes, int droppedBytes)
{
    t.status = scan.firstHadBadCrc ? Transaction::Status::BadCrc : Transaction::Status::NoAnswer;
    t.crcErrors += scan.firstHadBadCrc ? 1 : 0;
    t.foreignAnswers += scan.foreignFrames;
    t.strayBytes = scan.skipped + droppedBytes;
    // Dropped bytes are not part of receivedBytes, so they count as stray only: 5 received, 2
    // skipped and 10 dropped give 12 stray and 3 partial.
    t.partialBytes = receivedBytes - scan.skipped;
}

int defaultTimeoutMs(const Expectation& expectation, int baud)
{
    const auto wire = wireTime(kRequestLength + expectedAnswerLength(expectation), baud);
    // Rounded up to whole milliseconds, so the wire time is never cut short: 15625 µs becomes 16
    // ms, and the time-out 216 ms.
    return kTimeoutMarginMs + static_cast<int>((wire.count() + 999) / 1000);
}

} // namespace modbus
