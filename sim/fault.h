// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The faults the sensor can be told to show instead of answering normally: what each does to an
// answer, their names on the command line, and the parser of `--fault KIND[=VALUE][:N]`.

#include "sim/model.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace sim {

// What the sensor does to its next answers instead of answering normally. A request that would
// go unanswered anyway (another station's, a broadcast) spoils nothing.
enum class Fault
{
    None,           // answer normally
    NoAnswer,       // swallow the answer; the request itself is carried out
    Truncated,      // send only the first half of the answer
    BadCrc,         // flip the last CRC byte
    Garbage,        // send random bytes of the answer's length instead
    ExtraBytes,     // send the answer followed by a few junk bytes
    Pieces,         // send the answer in three pieces with pauses between them
    ShortCount,     // a read answer whose byte count announces more pairs than are sent
    Exception,      // answer with a five-byte Modbus exception (FaultPlan::exceptionCode)
    CloseLine,      // close the master side of the line instead of answering
    WrongStation,   // a well-formed answer from another address (FaultPlan::wrongStation)
    Slow,           // answer after a delay a master's time-out has long run out in (FaultPlan::slowMillis)
    LateTwice,      // hold the answer until the master asks again, then send it, and the answer to
                    // the repeat FaultPlan::gapMillis after it
    MovedException, // take an address change, yet answer it with an exception (exceptionCode);
                    // every other answer goes out as it is and counts for nothing
    Late,           // each answer FaultPlan::slowMillis after its request, the requests that come
                    // meanwhile heard and answered as late (a device server far away)
};

// One fault, how many answers it spoils, and the setting of the kinds that take one.
struct FaultPlan
{
    Fault fault = Fault::None;
    int count = -1;                 // answers it spoils; below 0: every answer until cleared
    std::uint8_t exceptionCode = 4; // Fault::Exception: 4, device failure
    int wrongStation = -1;          // Fault::WrongStation: the address answering; below 0 the next one up
    int slowMillis = 2000;          // Fault::Slow, Fault::Late: the delay before the answer
    int gapMillis = 50;             // Fault::LateTwice: between the held answer and the next
};

// A fault's name on the command line, the value it takes (nullptr: none), and what it does.
struct FaultKind
{
    Fault fault;
    const char* name;
    const char* value;
    const char* meaning;
};
const std::vector<FaultKind>& faultKinds();

// Parses KIND[=VALUE][:N], N >= 1 the number of answers it spoils (without it, every answer).
// On failure returns false with the reason in `error`.
bool parseFaultPlan(const std::string& text, FaultPlan& plan, std::string& error);

// The answer as the fault puts it on the line.
struct Reply
{
    Bytes bytes;               // empty: nothing is sent
    long long delayMicros = 0; // wait before the first byte, on top of the line's own time
    bool inPieces = false;     // three pieces with pauses between them
    bool closeLine = false;    // close the line instead of sending
    int heldGapMillis = -1;    // Fault::LateTwice: held until the next request, then sent, and
                               // the next answer this long after it
    int lateMillis = -1;       // Fault::Late: sent this long after the request, later requests heard
};

// Whether `plan` spoils this answer (and counts it): every fault spoils every answer, except
// Fault::MovedException, which spoils only an address change's.
bool faultApplies(const FaultPlan& plan, const Bytes& answer);

// Applies `plan` to the answer; `rng` feeds Fault::Garbage.
Reply spoilAnswer(Bytes answer, const FaultPlan& plan, std::mt19937& rng);

} // namespace sim
