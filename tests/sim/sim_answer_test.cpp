// SPDX-License-Identifier: GPL-3.0-or-later
// What the sensor answers and what a request does to it, without a line: one request and a model
// in, the answer bytes (or silence) and the model afterwards out.

#include "sim_master.h"

#include "sim/answer.h"
#include "sim/fault.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <random>
#include <string>

using simtest::Bytes;
using simtest::readRequest;
using simtest::withCrc;
using simtest::writeRequest;

namespace {

// Runs three tables of cases over the simulator's functions, with no terminal involved. Answers
// gives one request to sim::answerRequest and compares the answer, the address and the stored
// registers; Faults passes a finished answer through sim::spoilAnswer and compares what would go
// on the line; FaultOption parses --fault texts with sim::parseFaultPlan. Each case carries its
// input and the expected outcome, and the small builders below put both together. Every test makes
// its own model, generator or plan, so no state passes from case to case.
struct AnswerCase
{
    const char* what;
    Bytes request;
    std::optional<Bytes> answer; // nullopt: the sensor stays silent
    // The default -1 matches no index in the register loop, so a case that leaves it demands that
    // every register stays as it was.
    int reg = -1;                // a register the request leaves at `value`
    std::uint16_t value = 0;
    // Defaults to 1 like the starting address, so a case that starts elsewhere has to give both.
    std::uint8_t addressAfter = 1;
    std::uint8_t address = 1; // the sensor's address before
};

// gtest finds this overload through the namespace of the type, so it must stay beside AnswerCase;
// failures then show the case's name instead of a dump of its bytes.
void PrintTo(const AnswerCase& c, std::ostream* out)
{
    *out << c.what;
}

// Flips a single bit in the last CRC byte and leaves the rest intact, so nothing but the CRC check
// can reject the frame. The frame must not be empty.
Bytes badCrc(Bytes frame)
{
    frame.back() ^= 0x40;
    return frame;
}

class Answers : public ::testing::TestWithParam<AnswerCase>
{
};

// Sets the physical inputs to known values so that the computed registers can be predicted, sends
// the one request and then checks the whole model, not only the answer.
TEST_P(Answers, AnswerAndEffectOfOneRequest)
{
    const AnswerCase& c = GetParam();
    sim::SensorModel model;
    model.address = c.address;
    model.moisture = 0.0;                   // reads point 0's moisture, 0.0 %
    model.ohms = sim::pt100Resistance(0.0); // raw PT100 (100 - 84) / 0.02 = 800
    // Copied after the inputs are set and before the request, so any difference found below was
    // made by the request alone.
    const sim::SensorModel before = model;

    EXPECT_EQ(sim::answerRequest(model, c.request.data(), c.request.size()), c.answer);
    EXPECT_EQ(model.address, c.addressAfter);
    for (int r = 0; r < sim::kRegisterCount; ++r)
        EXPECT_EQ(model.registers[r], r == c.reg ? c.value : before.registers[r]) << "register " << r;
}

// A read answer is address, function 3, byte count and two bytes per register, high byte first.
// The measurements are therefore 0 and 66, in tenths; 0x03E8 is 1000, 0x4CA1 is 19617, 0x21F0 is
// 8688, and the raw PT100's 0x0320 is the 800 worked out above.
INSTANTIATE_TEST_SUITE_P(
    Reads, Answers,
    ::testing::Values(
        // 0 degC reads 6.6 through the power-on LA and OF.
        AnswerCase{"measurements", readRequest(1, 0, 2), withCrc({1, 3, 4, 0, 0, 0, 66})},
        AnswerCase{"first coefficient", readRequest(1, 2, 1), withCrc({1, 3, 2, 0x03, 0xE8})},
        AnswerCase{"LA and OF", readRequest(1, 22, 2), withCrc({1, 3, 4, 0x4C, 0xA1, 0x21, 0xF0})},
        AnswerCase{"raw PT100", readRequest(1, 24, 1), withCrc({1, 3, 2, 0x03, 0x20})},
        AnswerCase{"last register", readRequest(1, 29, 1), withCrc({1, 3, 2, 0, 0})},
        AnswerCase{"at address 17", readRequest(17, 2, 1), withCrc({17, 3, 2, 0x03, 0xE8}), -1, 0, 17, 17}));

// A parameter write is answered with its own echo. A write to 0x0B00 gets a shorter answer that
// already comes from the new address: changing 1 to 5 yields 5, 6, 1, 5 and the CRC. It touches no
// stored register, so those cases keep reg at -1.
INSTANTIATE_TEST_SUITE_P(
    Writes, Answers,
    ::testing::Values(
        AnswerCase{"first coefficient", writeRequest(1, 2, 1234), writeRequest(1, 2, 1234), 2, 1234},
        AnswerCase{"last coefficient", writeRequest(1, 6, 0), writeRequest(1, 6, 0), 6, 0},
        AnswerCase{"point voltage", writeRequest(1, 10, 65535), writeRequest(1, 10, 65535), 10, 65535},
        AnswerCase{"OF", writeRequest(1, 23, 0xFF38), writeRequest(1, 23, 0xFF38), 23, 0xFF38},
        AnswerCase{"address", writeRequest(1, 0x0B00, 5), withCrc({5, 6, 1, 5}), -1, 0, 5},
        AnswerCase{"address 247", writeRequest(1, 0x0B00, 247), withCrc({247, 6, 1, 247}), -1, 0, 247}));

// An exception is the address, the function with 0x80 added and a code, so 3 becomes 0x83, 6
// becomes 0x86 and 16 becomes 0x90. Code 1 refuses the function, 2 the register or count, 3 the
// value. Two registers from 29 would need register 30, one past the end. The defaults for reg and
// addressAfter also prove that a refused request changed nothing.
INSTANTIATE_TEST_SUITE_P(
    Exceptions, Answers,
    ::testing::Values(AnswerCase{"read past the end", readRequest(1, 29, 2), withCrc({1, 0x83, 2})},
                      AnswerCase{"read from 30", readRequest(1, 30, 1), withCrc({1, 0x83, 2})},
                      AnswerCase{"read of nothing", readRequest(1, 0, 0), withCrc({1, 0x83, 2})},
                      AnswerCase{"read of 126", readRequest(1, 0, 126), withCrc({1, 0x83, 2})},
                      AnswerCase{"write computed register", writeRequest(1, 0, 5), withCrc({1, 0x86, 2})},
                      AnswerCase{"write raw register", writeRequest(1, 24, 5), withCrc({1, 0x86, 2})},
                      AnswerCase{"write unknown register", writeRequest(1, 30, 5), withCrc({1, 0x86, 2})},
                      AnswerCase{"address 0", writeRequest(1, 0x0B00, 0), withCrc({1, 0x86, 3})},
                      AnswerCase{"address 248", writeRequest(1, 0x0B00, 248), withCrc({1, 0x86, 3})},
                      AnswerCase{"function 4", withCrc({1, 4, 0, 0, 0, 1}), withCrc({1, 0x84, 1})},
                      AnswerCase{"function 16", withCrc({1, 0x10, 0, 2, 0, 1, 2, 0, 7}),
                                 withCrc({1, 0x90, 1})}));

// Address 250 finds a sensor of unknown address; only the one-register read and the address
// change are answered there.
INSTANTIATE_TEST_SUITE_P(
    AnyAddress, Answers,
    ::testing::Values(
        AnswerCase{"read of one", readRequest(250, 0, 1), withCrc({17, 3, 2, 0, 17}), -1, 0, 17, 17},
        AnswerCase{"address change", writeRequest(250, 0x0B00, 9), withCrc({9, 6, 1, 9}), -1, 0, 9, 17},
        AnswerCase{"read of two", readRequest(250, 0, 2), std::nullopt, -1, 0, 17, 17},
        AnswerCase{"parameter write", writeRequest(250, 2, 7), std::nullopt, -1, 0, 17, 17}));

// A broadcast write is carried out and never answered, an exception included.
INSTANTIATE_TEST_SUITE_P(
    Broadcast, Answers,
    ::testing::Values(AnswerCase{"parameter write", writeRequest(0, 2, 7), std::nullopt, 2, 7},
                      AnswerCase{"write of LA", writeRequest(0, 22, 20000), std::nullopt, 22, 20000},
                      AnswerCase{"address change", writeRequest(0, 0x0B00, 9), std::nullopt, -1, 0, 9},
                      AnswerCase{"write of a computed register", writeRequest(0, 0, 5), std::nullopt},
                      AnswerCase{"address out of range", writeRequest(0, 0x0B00, 248), std::nullopt},
                      AnswerCase{"read", readRequest(0, 2, 1), std::nullopt},
                      AnswerCase{"function 16", withCrc({0, 0x10, 0, 2, 0, 1, 2, 0, 7}), std::nullopt}));

// Silence is required here rather than an exception, since on a shared line a reply to a foreign
// frame would collide with the right sensor's. Three bytes cannot hold address, function and a
// two-byte CRC.
INSTANTIATE_TEST_SUITE_P(
    Ignored, Answers,
    ::testing::Values(AnswerCase{"other address", readRequest(2, 0, 2), std::nullopt},
                      AnswerCase{"write to another address", writeRequest(2, 2, 7), std::nullopt},
                      AnswerCase{"bad CRC", badCrc(readRequest(1, 0, 2)), std::nullopt},
                      AnswerCase{"bad CRC on a write", badCrc(writeRequest(1, 2, 7)), std::nullopt},
                      AnswerCase{"three bytes", Bytes{1, 3, 0}, std::nullopt}));

// What each fault makes of a read answer and of a write's echo.
struct FaultCase
{
    const char* what;
    sim::FaultPlan plan;
    // The undamaged answer handed to sim::spoilAnswer, not a request.
    Bytes answer;
    sim::Reply reply;
};

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.what;
}

// Sets the kind alone and leaves the other fields at FaultPlan's defaults, so the cases built with
// it pin those defaults too: Exception answers with code 4 and Slow waits 2000000 microseconds.
sim::FaultPlan plan(sim::Fault fault)
{
    sim::FaultPlan p;
    p.fault = fault;
    return p;
}

// The default arguments describe an answer sent at once, in one go, with the line left open, so a
// case spells out only what its fault alters.
sim::Reply reply(Bytes bytes, long long delayMicros = 0, bool inPieces = false, bool closeLine = false)
{
    sim::Reply r;
    r.bytes = std::move(bytes);
    r.delayMicros = delayMicros;
    r.inPieces = inPieces;
    r.closeLine = closeLine;
    return r;
}

// Two registers, 0x0102 and 0x0304, in nine bytes with the CRC. The data bytes all differ, so a
// lost or shifted one shows.
const Bytes kRead = withCrc({1, 3, 4, 0x01, 0x02, 0x03, 0x04});
// A parameter write is echoed unchanged, so the request's bytes serve as the answer.
const Bytes kEcho = writeRequest(1, 2, 7);

// Inverts the whole last byte, where badCrc flips one bit. It must match what Fault::BadCrc does
// exactly, as the results are compared byte for byte.
Bytes flippedCrc(Bytes frame)
{
    frame.back() ^= 0xFF;
    return frame;
}

// The tail goes after the CRC, so the frame in front of it is still valid.
Bytes extraBytes(Bytes frame)
{
    frame.insert(frame.end(), {0x00, 0xFF, 0x5A});
    return frame;
}

class Faults : public ::testing::TestWithParam<FaultCase>
{
};

// The table holds exact bytes, so only faults with a predictable result belong in it; random
// garbage has a test of its own below.
TEST_P(Faults, WhatTheFaultPutsOnTheLine)
{
    const FaultCase& c = GetParam();
    std::mt19937 rng(1);
    const sim::Reply r = sim::spoilAnswer(c.answer, c.plan, rng);
    EXPECT_EQ(r.bytes, c.reply.bytes);
    EXPECT_EQ(r.delayMicros, c.reply.delayMicros);
    EXPECT_EQ(r.inPieces, c.reply.inPieces);
    EXPECT_EQ(r.closeLine, c.reply.closeLine);
}

sim::FaultPlan exceptionPlan(std::uint8_t code)
{
    sim::FaultPlan p = plan(sim::Fault::Exception);
    p.exceptionCode = code;
    return p;
}

// Names the station outright. Without it the fault answers from the address after the real one: 1
// becomes 2, and 247 wraps round to 1.
sim::FaultPlan stationPlan(int station)
{
    sim::FaultPlan p = plan(sim::Fault::WrongStation);
    p.wrongStation = station;
    return p;
}

// The plan counts milliseconds and the reply microseconds, so slowPlan(300) is expected back as
// 300000.
sim::FaultPlan slowPlan(int millis)
{
    sim::FaultPlan p = plan(sim::Fault::Slow);
    p.slowMillis = millis;
    return p;
}

// Truncated keeps the first four of nine bytes. ShortCount raises the byte count from 4 to 8 over
// the same four data bytes and renews the CRC, so only a length check can notice; a write's echo
// has no count and passes unchanged. An answer that is already an exception keeps 0x83 and gets
// the new code. MovedException strikes only the answer to an address change and lets reads and
// parameter writes through.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Faults,
    ::testing::Values(
        FaultCase{"none", plan(sim::Fault::None), kRead, reply(kRead)},
        FaultCase{"no answer", plan(sim::Fault::NoAnswer), kRead, reply({})},
        FaultCase{"bad CRC", plan(sim::Fault::BadCrc), kRead, reply(flippedCrc(kRead))},
        FaultCase{"truncated", plan(sim::Fault::Truncated), kRead, reply({1, 3, 4, 0x01})},
        FaultCase{"extra bytes", plan(sim::Fault::ExtraBytes), kRead, reply(extraBytes(kRead))},
        FaultCase{"short count", plan(sim::Fault::ShortCount), kRead,
                  reply(withCrc({1, 3, 8, 0x01, 0x02, 0x03, 0x04}))},
        FaultCase{"short count of a write", plan(sim::Fault::ShortCount), kEcho, reply(kEcho)},
        FaultCase{"exception, device failure", plan(sim::Fault::Exception), kRead,
                  reply(withCrc({1, 0x83, 4}))},
        FaultCase{"exception 2 to a write", exceptionPlan(2), kEcho, reply(withCrc({1, 0x86, 2}))},
        FaultCase{"exception to an exception", exceptionPlan(6), withCrc({1, 0x83, 2}),
                  reply(withCrc({1, 0x83, 6}))},
        FaultCase{"wrong station", plan(sim::Fault::WrongStation), kRead,
                  reply(withCrc({2, 3, 4, 0x01, 0x02, 0x03, 0x04}))},
        FaultCase{"wrong station 9", stationPlan(9), kEcho, reply(writeRequest(9, 2, 7))},
        FaultCase{"wrong station after 247", plan(sim::Fault::WrongStation), withCrc({247, 6, 1, 247}),
                  reply(withCrc({1, 6, 1, 247}))},
        FaultCase{"slow", plan(sim::Fault::Slow), kRead, reply(kRead, 2000000)},
        FaultCase{"slow 300", slowPlan(300), kEcho, reply(kEcho, 300000)},
        FaultCase{"pieces", plan(sim::Fault::Pieces), kRead, reply(kRead, 0, true)},
        FaultCase{"close line", plan(sim::Fault::CloseLine), kRead, reply({}, 0, false, true)},
        FaultCase{"moved exception to an address change", plan(sim::Fault::MovedException),
                  withCrc({9, 6, 1, 9}), reply(withCrc({9, 0x86, 4}))},
        FaultCase{"moved exception passes a read", plan(sim::Fault::MovedException), kRead, reply(kRead)},
        FaultCase{"moved exception passes a write", plan(sim::Fault::MovedException), kEcho, reply(kEcho)}));

// Both calls draw from one generator, whose state moves on, so the second garbage must differ from
// the first. The constant seed makes the inequalities come out the same on every run.
TEST(Faults, GarbageIsRandomBytesAsLongAsTheAnswer)
{
    std::mt19937 rng(1);
    const sim::Reply first = sim::spoilAnswer(kRead, plan(sim::Fault::Garbage), rng);
    const sim::Reply second = sim::spoilAnswer(kRead, plan(sim::Fault::Garbage), rng);
    EXPECT_EQ(first.bytes.size(), kRead.size());
    EXPECT_NE(first.bytes, kRead);
    EXPECT_NE(first.bytes, second.bytes);
}

// The --fault value: KIND[=VALUE][:N].
struct ParseCase
{
    const char* text;
    bool ok;
    // Looked at only when ok is true, so refused cases leave it as {}.
    sim::FaultPlan plan;
};

void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

// Works on a copy, so it can wrap any of the plan builders: counted(exceptionPlan(255), 1) is what
// exception=255:1 must give.
sim::FaultPlan counted(sim::FaultPlan p, int count)
{
    p.count = count;
    return p;
}

class FaultOption : public ::testing::TestWithParam<ParseCase>
{
};

// Return value and error text have to agree: success leaves the error empty, a refusal fills it.
TEST_P(FaultOption, Parses)
{
    const ParseCase& c = GetParam();
    sim::FaultPlan parsed;
    parsed.fault = sim::Fault::CloseLine; // left alone on failure
    std::string error;
    EXPECT_EQ(sim::parseFaultPlan(c.text, parsed, error), c.ok);
    EXPECT_EQ(error.empty(), c.ok) << error;
    // After a refusal the expected plan is the one set before the call, with every other field at
    // its default, so a count or code stored before the text was found bad is caught.
    const sim::FaultPlan expected = c.ok ? c.plan : plan(sim::Fault::CloseLine);
    EXPECT_EQ(parsed.fault, expected.fault);
    EXPECT_EQ(parsed.count, expected.count);
    EXPECT_EQ(parsed.exceptionCode, expected.exceptionCode);
    EXPECT_EQ(parsed.wrongStation, expected.wrongStation);
    EXPECT_EQ(parsed.slowMillis, expected.slowMillis);
}

// The upper ends 255 and 600000 are accepted, as are station 0 and a delay of 0. A count may
// follow with or without a value, and whatever is left out keeps its default.
INSTANTIATE_TEST_SUITE_P(
    Good, FaultOption,
    ::testing::Values(ParseCase{"no-answer", true, plan(sim::Fault::NoAnswer)},
                      ParseCase{"bad-crc:3", true, counted(plan(sim::Fault::BadCrc), 3)},
                      ParseCase{"exception", true, plan(sim::Fault::Exception)},
                      ParseCase{"exception=2", true, exceptionPlan(2)},
                      ParseCase{"exception=255:1", true, counted(exceptionPlan(255), 1)},
                      ParseCase{"wrong-station=0", true, stationPlan(0)},
                      ParseCase{"wrong-station:2", true, counted(plan(sim::Fault::WrongStation), 2)},
                      ParseCase{"slow=0", true, slowPlan(0)},
                      ParseCase{"slow=600000:5", true, counted(slowPlan(600000), 5)},
                      ParseCase{"close-line:1", true, counted(plan(sim::Fault::CloseLine), 1)},
                      ParseCase{"moved-exception=3:1", true, [] {
                                    // Built by hand because exceptionPlan would set
                                    // Fault::Exception; this kind takes an exception code as well.
                                    sim::FaultPlan p = counted(plan(sim::Fault::MovedException), 1);
                                    p.exceptionCode = 3;
                                    return p;
                                }()}));

// Marks the other side of the limits: 256, 600001, exception code 0 and count 0 are refused.
// Numbers are bare decimal digits, so a sign, a 0x prefix or a trailing letter fails. Kinds are
// matched with their case, bad-crc takes no value, and none cannot be asked for although the enum
// has it.
INSTANTIATE_TEST_SUITE_P(
    Bad, FaultOption,
    ::testing::Values(ParseCase{"", false, {}}, ParseCase{"none", false, {}},
                      ParseCase{"No-Answer", false, {}}, ParseCase{"bad-crc:", false, {}},
                      ParseCase{"bad-crc:0", false, {}}, ParseCase{"bad-crc:-1", false, {}},
                      ParseCase{"bad-crc:+2", false, {}}, ParseCase{"bad-crc:2x", false, {}},
                      ParseCase{"bad-crc=1", false, {}}, ParseCase{"exception=", false, {}},
                      ParseCase{"exception=0", false, {}}, ParseCase{"exception=256", false, {}},
                      ParseCase{"exception=0x02", false, {}}, ParseCase{"wrong-station=256", false, {}},
                      ParseCase{"slow=-1", false, {}}, ParseCase{"slow=600001", false, {}},
                      ParseCase{"slow=1:2:3", false, {}}, ParseCase{":1", false, {}}));

} // namespace
