// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/fault.h"

#include "sim/answer.h"

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace sim {

namespace {

// Turns the text of a fault setting into a plan, and applies such a plan to one finished answer.
// Parsing looks the name up in a fixed table, checks the value against that kind's range and fills
// the plan. Spoiling takes the whole answer, CRC included, and returns the bytes to send together
// with delays, pieces or a line closure as plain fields. Nothing here waits, sends, closes or
// counts down the plan's count; that is left to the caller.
constexpr int kMaxSlowMillis = 600000;

// Takes the whole text as one decimal number within min..max. `out` is written only on success.
bool parseNumber(const std::string& text, long min, long max, long& out)
{
    if (text.empty() || text[0] == '+' || text[0] == '-' || text[0] == ' ')
        return false;
    // strtol sets errno on overflow but never clears it, so an older error would otherwise reject
    // a good number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max)
        return false;
    out = v;
    return true;
}

} // namespace

// Built once on the first call and kept, so pointers into it stay valid. The ranges and defaults
// in the texts are repeated by hand from parseFaultPlan and FaultPlan; change them together.
const std::vector<FaultKind>& faultKinds()
{
    static const std::vector<FaultKind> kinds = {
        {Fault::NoAnswer, "no-answer", nullptr, "no answer (the request is still carried out)"},
        {Fault::BadCrc, "bad-crc", nullptr, "the answer with its last CRC byte inverted"},
        {Fault::Exception, "exception", "CODE", "an exception answer with CODE 1..255 (default 4)"},
        {Fault::WrongStation, "wrong-station", "ADDR",
         "the answer from address ADDR (default the next one up)"},
        {Fault::Truncated, "truncated", nullptr, "only the first half of the answer"},
        {Fault::ShortCount, "short-count", nullptr, "a read answer two registers short of its byte count"},
        {Fault::Garbage, "garbage", nullptr, "random bytes as long as the answer"},
        {Fault::ExtraBytes, "extra-bytes", nullptr, "the answer followed by the bytes 00 FF 5A"},
        {Fault::Pieces, "pieces", nullptr, "the answer in three pieces, 20 ms apart"},
        {Fault::Slow, "slow", "MS", "the answer after MS ms, 0..600000 (default 2000)"},
        {Fault::LateTwice, "late-twice", "GAP",
         "the answer held until the request comes again, then sent, and the repeat's answer GAP ms "
         "after it, 0..600000 (default 50)"},
        {Fault::Late, "late", "MS",
         "each answer MS ms after its request, 0..600000 (default 250), requests that come meanwhile "
         "answered as late"},
        {Fault::CloseLine, "close-line", nullptr, "closes the line instead of answering; it stays closed"},
        {Fault::MovedException, "moved-exception", "CODE",
         "an address change made all the same, yet answered with exception CODE 1..255 (default 4); other "
         "answers go out as they are"},
    };
    return kinds;
}

bool parseFaultPlan(const std::string& text, FaultPlan& plan, std::string& error)
{
    std::string kind = text;
    FaultPlan parsed;
    // The count is cut off before the value is looked for: "slow=500:3" gives count 3 and leaves
    // "slow=500", which then splits into "slow" and "500". Without a colon the count stays -1,
    // every answer.
    const std::size_t colon = kind.find(':');
    if (colon != std::string::npos) {
        long n = 0;
        if (!parseNumber(kind.substr(colon + 1), 1, 1000000000, n)) {
            error = "the count after ':' must be a number from 1";
            return false;
        }
        parsed.count = static_cast<int>(n);
        kind.erase(colon);
    }
    std::string value;
    const std::size_t equals = kind.find('=');
    const bool hasValue = equals != std::string::npos;
    if (hasValue) {
        value = kind.substr(equals + 1);
        kind.erase(equals);
    }

    const FaultKind* found = nullptr;
    for (const FaultKind& k : faultKinds())
        if (kind == k.name)
            found = &k;
    if (!found) {
        error = "unknown fault '" + kind + "'";
        return false;
    }
    parsed.fault = found->fault;
    // Also guarantees that found->value is not null where the range error below builds a string
    // from it.
    if (hasValue && !found->value) {
        error = "fault '" + kind + "' takes no value";
        return false;
    }
    if (hasValue) {
        long v = 0;
        const bool code = found->fault == Fault::Exception || found->fault == Fault::MovedException;
        const bool ok = code                                  ? parseNumber(value, 1, 255, v)
                        : found->fault == Fault::WrongStation ? parseNumber(value, 0, 255, v)
                                                              : parseNumber(value, 0, kMaxSlowMillis, v);
        if (!ok) {
            error = "invalid " + std::string(found->value) + " for fault '" + kind + "': '" + value + "'";
            return false;
        }
        if (code)
            parsed.exceptionCode = static_cast<std::uint8_t>(v);
        else if (found->fault == Fault::WrongStation)
            parsed.wrongStation = static_cast<int>(v);
        else if (found->fault == Fault::LateTwice)
            parsed.gapMillis = static_cast<int>(v);
        else
            parsed.slowMillis = static_cast<int>(v);
    }
    // Late shares slowMillis with Slow, whose default of 2000 would otherwise apply to a plain
    // "late".
    if (parsed.fault == Fault::Late && !hasValue)
        parsed.slowMillis = 250;
    // Assigned only here, so a failed parse leaves the caller's plan as it was.
    plan = parsed;
    return true;
}

// The size test comes first, so answer[1] is not read from an empty answer. A refused address
// change has a five-byte exception answer and therefore does not match.
bool faultApplies(const FaultPlan& plan, const Bytes& answer)
{
    // The address change's own answer: six bytes, function 6 (a write's echo has eight).
    return plan.fault != Fault::MovedException || (answer.size() == 6 && answer[1] == 6);
}

// Expects a complete answer as answerRequest builds it, at least five bytes; several cases index
// or shorten it unchecked.
Reply spoilAnswer(Bytes a, const FaultPlan& plan, std::mt19937& rng)
{
    Reply r;
    if (!faultApplies(plan, a)) {
        r.bytes = std::move(a);
        return r;
    }
    switch (plan.fault) {
    case Fault::None:
        break;
    case Fault::NoAnswer:
        a.clear();
        break;
    case Fault::Truncated:
        a.resize(a.size() / 2);
        break;
    case Fault::BadCrc:
        a.back() ^= 0xFF;
        break;
    case Fault::Garbage:
        for (auto& b : a)
            b = static_cast<std::uint8_t>(rng() & 0xFF);
        break;
    case Fault::ExtraBytes:
        a.insert(a.end(), {0x00, 0xFF, 0x5A});
        break;
    case Fault::Pieces:
        r.inPieces = true;
        break;
    case Fault::ShortCount:
        // Exception answers carry 0x83 here and pass unchanged, as do write answers. For two
        // registers the count byte goes from 4 to 8 while four data bytes follow, under a valid
        // CRC.
        if (a[1] == 3 && a.size() >= 5) {
            a[2] = static_cast<std::uint8_t>(a[2] + 4); // two pairs more than follow
            a.resize(a.size() - 2);
            appendCrc(a);
        }
        break;
    case Fault::Exception:
    case Fault::MovedException:
        // After an address change a[0] is already the new address: [5, 6, 1, 5, CRC] with code 4
        // becomes [5, 0x86, 4, CRC].
        a = exceptionAnswer(a[0], a[1] & 0x7F, plan.exceptionCode);
        break;
    case Fault::CloseLine:
        a.clear();
        r.closeLine = true;
        break;
    case Fault::WrongStation:
        // The next address wraps within 1..247: 5 gives 6, and 247 gives 1.
        a[0] = plan.wrongStation >= 0 ? static_cast<std::uint8_t>(plan.wrongStation)
                                      : static_cast<std::uint8_t>(a[0] % kHighestAddress + 1);
        // The old CRC covered the old address, so it is replaced; the master sees an intact frame
        // from the wrong station.
        a.resize(a.size() - 2);
        appendCrc(a);
        break;
    case Fault::Slow:
        r.delayMicros = static_cast<long long>(plan.slowMillis) * 1000;
        break;
    case Fault::LateTwice:
        r.heldGapMillis = plan.gapMillis;
        break;
    case Fault::Late:
        r.lateMillis = plan.slowMillis;
        break;
    }
    r.bytes = std::move(a);
    return r;
}

} // namespace sim
