// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How one attempt of a request ends, by the rules every master on a line follows whether or not it
// acts on them: taken with the answer a scan found, or ended by its time-out with what had come.

#include "core/modbus/answer_check.h"
#include "core/modbus/transaction.h"

#include <cstdint>

namespace modbus {

// The request's status for a scan that found its answer (Answer, Exception or Malformed).
Transaction::Status statusOf(AnswerScan::Kind kind);

// The attempt took the answer `scan` found; `responseUs` is its response time (-1: not known).
void takeAnswer(Transaction& transaction, const AnswerScan& scan, std::int64_t responseUs);

// The attempt's time ran out with `receivedBytes` bytes in, of which `scan` found no answer, after
// `droppedBytes` were cut from a flood: a bad CRC if the first candidate had one, else no answer.
void endBySilence(Transaction& transaction, const AnswerScan& scan, int receivedBytes, int droppedBytes);

// The time-out of an answer at `baud` when none is configured: the wire time of the request and its
// answer, and a margin for the sensor's and the adapter's turnaround.
int defaultTimeoutMs(const Expectation& expectation, int baud);

} // namespace modbus
