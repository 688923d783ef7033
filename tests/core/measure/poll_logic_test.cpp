// SPDX-License-Identifier: GPL-3.0-or-later
// The poll's field checks and frame, the decoding of measurement answers, and the rules of timed
// polling, as tables.

#include "core/measure/poll_logic.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QStringList>
#include <optional>

using measure::PollFields;

namespace {

// Follows a poll from the texts of its fields to the texts on display: the fields are checked, the
// frame is filled and sealed, and an answer's words become read-outs through the sign rule, the
// channel patterns and the offset from the start register. The interval and the counter of timed
// polling come last. Most rules are tables run by parameterized tests, in which a null pointer
// stands for no message or no read-out. The functions are called directly, without a serial line
// or a window.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Gives EXPECT_EQ an empty optional of the same type as the value it is compared with.
std::optional<QString> none()
{
    return std::nullopt;
}

// --- field checks -------------------------------------------------------------------------

struct CheckCase
{
    const char* station;
    const char* function;
    const char* start;
    const char* length;
    const char* message; // nullptr: the poll goes out
};

class FieldChecks : public testing::TestWithParam<CheckCase>
{
};

// Station, function, length and start are checked for their format in that order, and the length's
// range only after that. With start "x" and length "9" the message is therefore the one for the
// start register, although 9 is out of range too.
TEST_P(FieldChecks, InTheirOrderWithTheirMessages)
{
    const CheckCase c = GetParam();
    const auto refusal =
        modbus::checkModbusFields(PollFields{u(c.station), u(c.function), u(c.start), u(c.length)});
    if (!c.message) {
        EXPECT_FALSE(refusal.has_value());
    } else {
        // Stops the test here if there is no refusal, since the next line dereferences it.
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(kinds::refusalText(*refusal), u(c.message));
    }
}

// Spaces around a number are accepted. Only the whole part of a length counts: "7.9" passes as 7,
// "0.9" is refused as 0. "1e300" is a valid number, so it gets the range message and not the
// format one. The broadcast rule looks at the station byte that would be sent, which is 0 for
// "0.9" and for "300" as well.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldChecks,
    testing::Values(CheckCase{"1", "3", "0", "2", nullptr}, CheckCase{" 1 ", "3.4", "0", "7.9", nullptr},
                    CheckCase{"300", "-1", "-5", "1", nullptr}, // no range check of address, function, start
                    CheckCase{"x", "x", "x", "x", "你输入的设备地址格式有误!"},
                    CheckCase{"", "3", "0", "2", "你输入的设备地址格式有误!"},
                    CheckCase{"1", "", "", "", "你输入的功能码格式有误!"},
                    // The length is checked before the start register.
                    CheckCase{"1", "3", "x", "x", "你输入的数据长度格式有误!"},
                    CheckCase{"1", "3", "x", "2", "你输入的起始地址格式有误!"},
                    CheckCase{"1", "3", "x", "9", "你输入的起始地址格式有误!"},
                    CheckCase{"1", "3", "0", "0", "你输入的数据长度格式有误,正确的值应该为1-7!"},
                    CheckCase{"1", "3", "0", "8", "你输入的数据长度格式有误,正确的值应该为1-7!"},
                    CheckCase{"1", "3", "0", "0.9", "你输入的数据长度格式有误,正确的值应该为1-7!"},
                    CheckCase{"1", "3", "0", "-1", "你输入的数据长度格式有误,正确的值应该为1-7!"},
                    CheckCase{"1", "3", "0", "1e300", "你输入的数据长度格式有误,正确的值应该为1-7!"},
                    // A writing function never goes to the broadcast address, where every sensor
                    // would carry it out; reads to it go out.
                    CheckCase{"0", "6", "2", "7", "你输入的设备地址格式有误!"},
                    CheckCase{"0.9", "5", "0", "1", "你输入的设备地址格式有误!"},
                    CheckCase{"0", "15.4", "0", "1", "你输入的设备地址格式有误!"},
                    CheckCase{"0", "16", "0", "1", "你输入的设备地址格式有误!"},
                    CheckCase{"300", "6", "0", "1", "你输入的设备地址格式有误!"}, // its byte stays 0
                    CheckCase{"0", "3", "0", "2", nullptr}, CheckCase{"0", "4", "0", "2", nullptr},
                    CheckCase{"1", "6", "2", "7", nullptr}));

// --- the poll frame -----------------------------------------------------------------------

struct FrameCase
{
    const char* station;
    const char* function;
    const char* start;
    const char* length;
    const char* bytes; // hex of bytes 0 to 5
};

class PollFrame : public testing::TestWithParam<FrameCase>
{
};

// The frame starts zeroed because a field that does not fit its byte is left as it was. In an
// uncleared frame such a byte would keep its earlier value.
TEST_P(PollFrame, BytesThatCannotBeFormedStayZero)
{
    const FrameCase c = GetParam();
    modbus::Frame frame{};
    measure::fillPollFrame(PollFields{u(c.station), u(c.function), u(c.start), u(c.length)}, frame);
    const QByteArray head(reinterpret_cast<const char*>(frame.data()), 6);
    EXPECT_EQ(head.toHex().toUpper(), QByteArray(c.bytes));
    // The last two bytes are the place of the CRC, which is sealFrame's work and not
    // fillPollFrame's.
    EXPECT_EQ(frame[6], 0);
    EXPECT_EQ(frame[7], 0);
}

// Station and start lose their fraction, "2.9" giving 2 and "3.7" giving 3, while the function is
// rounded with halves going to the even number: "2.5" gives 2, "3.5" gives 4. "255.5" rounds to
// 256, which no byte holds, so its byte stays 0. The start has only its low byte: "255" gives 00
// FF, "256" gives 00 00.
INSTANTIATE_TEST_SUITE_P(Table, PollFrame,
                         testing::Values(FrameCase{"1", "3", "0", "2", "010300000002"},
                                         FrameCase{"2.9", "2.5", "3.7", "7.2", "020200030007"},
                                         FrameCase{"300", "3", "0", "2", "000300000002"},
                                         FrameCase{"-1", "3.5", "256", "1", "000400000001"},
                                         FrameCase{"255", "255.5", "255", "4", "FF0000FF0004"}));

TEST(PollFrame, WholeFrameOfTheFirstPoll)
{
    modbus::Frame frame{};
    measure::fillPollFrame(PollFields{u("1"), u("3"), u("0"), u("2")}, frame);
    modbus::sealFrame(frame);
    // The CRC goes out low byte first, as Modbus RTU wants it. The echo puts a space after every
    // byte, the last one included.
    EXPECT_EQ(modbus::echoText(frame), u("01 03 00 00 00 02 C4 0B "));
}

// --- sign rule and channel texts ----------------------------------------------------------

TEST(SignRule, BoundIsThirtyThousand)
{
    EXPECT_EQ(modbus::applySignRule(0), 0);
    EXPECT_EQ(modbus::applySignRule(30000), 30000);
    // One step past the bound the value drops by 65536, from 30000 to -35535.
    EXPECT_EQ(modbus::applySignRule(30001), 30001 - 65536);
    // This is where the rule differs from plain two's complement, which would keep 32767 positive.
    // The result, -32769, no longer fits a signed 16-bit integer, so the return type has to be
    // wider.
    EXPECT_EQ(modbus::applySignRule(32767), 32767 - 65536);
    EXPECT_EQ(modbus::applySignRule(0xFFCE), -50);
    EXPECT_EQ(modbus::applySignRule(65535), -1);
}

struct ChannelCase
{
    // A double, so that channels far beyond any integer, such as 1e300, can be passed in and have
    // to come back without a text.
    double channel;
    unsigned value;
    const char* text; // nullptr: no read-out
};

class ChannelText : public testing::TestWithParam<ChannelCase>
{
};

// Channels 0 and 1 show tenths, channels 2 and 3 hundredths, and channel 2 also pads its whole
// part to two digits: 530 is "05.30" there, while 132 on channel 3 is "1.32". The sign rule is
// applied before the scaling, so 65136 on channel 1 becomes -400 and then "-40.0".
TEST_P(ChannelText, PatternAndSignPerChannel)
{
    const ChannelCase c = GetParam();
    const auto text = measure::channelText(c.channel, static_cast<std::uint16_t>(c.value));
    if (!c.text) {
        EXPECT_EQ(text, none());
    } else {
        // The placeholder makes a missing text show up as a readable mismatch instead of an access
        // to an empty optional.
        EXPECT_EQ(text.value_or(QStringLiteral("<none>")), u(c.text));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChannelText,
    testing::Values(ChannelCase{0, 0x025E, "60.6"}, ChannelCase{1, 0x00FA, "25.0"},
                    ChannelCase{0, 0xFFCE, "-5.0"}, ChannelCase{1, 0x012C, "30.0"},
                    // Frozen soil: the temperature takes the sign rule too (a PT100 never reaches 3000 ℃).
                    ChannelCase{1, 0, "0.0"}, ChannelCase{1, 0xFFCE, "-5.0"}, ChannelCase{1, 65535, "-0.1"},
                    ChannelCase{1, 65136, "-40.0"}, ChannelCase{1, 30000, "3000.0"},
                    ChannelCase{1, 30001, "-3553.5"}, ChannelCase{0, 30000, "3000.0"},
                    ChannelCase{0, 30001, "-3553.5"}, ChannelCase{2, 530, "05.30"},
                    ChannelCase{3, 132, "1.32"}, ChannelCase{2, 30001, "-355.35"},
                    ChannelCase{3, 65535, "-0.01"}, ChannelCase{2, 0, "00.00"}, ChannelCase{4, 1, nullptr},
                    ChannelCase{-1, 1, nullptr}, ChannelCase{1e300, 1, nullptr}));

// --- the offset from the start register ---------------------------------------------------

TEST(ChannelOffset, StartZeroAndOneBothGiveZero)
{
    // From 1 upwards the offset is (start - 1) * 2, so 3 gives 4. Zero is an exception, as the
    // formula would give -2.
    EXPECT_EQ(modbus::answerOffset(u("0")), 0);
    EXPECT_EQ(modbus::answerOffset(u("1")), 0);
    EXPECT_EQ(modbus::answerOffset(u("2")), 2);
    EXPECT_EQ(modbus::answerOffset(u("3")), 4);
    // The fraction goes before the formula is applied: 2.9 counts as 2 and gives 2, not 3.8. In
    // the same way 0.5 counts as 0.
    EXPECT_EQ(modbus::answerOffset(u("2.9")), 2);
    EXPECT_EQ(modbus::answerOffset(u("0.5")), 0);
    // A negative start follows the formula, (-1 - 1) * 2 = -4. The channels this leads to do not
    // exist and get no text.
    EXPECT_EQ(modbus::answerOffset(u("-1")), -4);
    // Text that is not a number counts as start 0.
    EXPECT_EQ(modbus::answerOffset(u("")), 0);
    EXPECT_EQ(modbus::answerOffset(u("abc")), 0);
}

// --- decoding whole answers ---------------------------------------------------------------

struct DecodeCase
{
    const char* name;
    // Station, function and byte count, then two bytes per value, high byte first. Some rows end
    // without a CRC and decode all the same.
    const char* answerHex;
    const char* start;
    std::array<const char*, 4> texts; // nullptr: read-out unchanged
    std::array<bool, 4> blackened;
};

class DecodeAnswer : public testing::TestWithParam<DecodeCase>
{
};

// The value of pair k goes to channel offset + k, but its colour goes to place k. A pair can
// therefore blacken a read-out whose text it leaves alone.
TEST_P(DecodeAnswer, ReadoutsAndColours)
{
    const DecodeCase c = GetParam();
    const auto display = measure::decodePollAnswer(QByteArray::fromHex(c.answerHex), u(c.start));
    for (int k = 0; k < 4; ++k) {
        const auto& got = display.texts[static_cast<std::size_t>(k)];
        const char* want = c.texts[static_cast<std::size_t>(k)];
        if (!want) {
            EXPECT_EQ(got, none()) << c.name << " read-out " << k;
        } else {
            EXPECT_EQ(got.value_or(QStringLiteral("<unchanged>")), u(want)) << c.name << " read-out " << k;
        }
        EXPECT_EQ(display.blackened[static_cast<std::size_t>(k)], c.blackened[static_cast<std::size_t>(k)])
            << c.name << " colour " << k;
    }
}

// In the first row 02 5E is 606, shown as "60.6", and 00 FA is 250, shown as "25.0". A pair counts
// only if the byte count covers both its bytes and both have arrived: a count of 3 gives one pair
// even with four bytes there, and a count of 4 with three bytes there gives one as well. A start
// beyond the channels, whether 3, -1 or 1e308, drops the texts but not the colours.
INSTANTIATE_TEST_SUITE_P(
    Table, DecodeAnswer,
    testing::Values(
        DecodeCase{"moistureAndTemperature",
                   "010304025E00FA1A1A",
                   "0",
                   {"60.6", "25.0", nullptr, nullptr},
                   {true, true, false, false}},
        DecodeCase{"negativeMoisture",
                   "010304FFCE012CAB95",
                   "0",
                   {"-5.0", "30.0", nullptr, nullptr},
                   {true, true, false, false}},
        DecodeCase{"boundKeepsPositive",
                   "010304753000FA0000",
                   "0",
                   {"3000.0", "25.0", nullptr, nullptr},
                   {true, true, false, false}},
        DecodeCase{"aboveBoundIsNegative",
                   "010304753100FA0000",
                   "0",
                   {"-3553.5", "25.0", nullptr, nullptr},
                   {true, true, false, false}},
        DecodeCase{"fourChannels",
                   "010308025E00FA021200840000",
                   "0",
                   {"60.6", "25.0", "05.30", "1.32"},
                   {true, true, true, true}},
        DecodeCase{"startOneAlsoOffsetZero",
                   "010304025E00FA0000",
                   "1",
                   {"60.6", "25.0", nullptr, nullptr},
                   {true, true, false, false}},
        // Start 2 moves the values to channels 2 and 3; colours go by the pair's place.
        DecodeCase{"startTwo",
                   "010304021200840000",
                   "2",
                   {nullptr, nullptr, "05.30", "1.32"},
                   {true, true, false, false}},
        DecodeCase{"startThreeOutOfReach",
                   "010304021200840000",
                   "3",
                   {nullptr, nullptr, nullptr, nullptr},
                   {true, true, false, false}},
        DecodeCase{"startTwoUnsignedWordInChannelTwo",
                   "010304FFCEFFCE0000",
                   "2",
                   {nullptr, nullptr, "-00.50", "-0.50"},
                   {true, true, false, false}},
        // FF CE in channel 1 at start 0 is the temperature below freezing.
        DecodeCase{"frozenSoil",
                   "0103040000FFCE0000",
                   "0",
                   {"0.0", "-5.0", nullptr, nullptr},
                   {true, true, false, false}},
        // Count 7: channels 4 to 6 arrive but change nothing.
        DecodeCase{"countSeven",
                   "01030E00010002000300040005000600070000",
                   "0",
                   {"0.1", "0.2", "00.03", "0.04"},
                   {true, true, true, true}},
        // The byte count announces two pairs, only one arrived: the second changes nothing.
        DecodeCase{"shortCount",
                   "010304025E",
                   "0",
                   {"60.6", nullptr, nullptr, nullptr},
                   {true, false, false, false}},
        // Half a pair is no pair.
        DecodeCase{"halfPair",
                   "010304025E00",
                   "0",
                   {"60.6", nullptr, nullptr, nullptr},
                   {true, false, false, false}},
        DecodeCase{"countLargerThanAnswer",
                   "0103FF025E",
                   "0",
                   {"60.6", nullptr, nullptr, nullptr},
                   {true, false, false, false}},
        DecodeCase{"countZero",
                   "010300C0F0",
                   "0",
                   {nullptr, nullptr, nullptr, nullptr},
                   {false, false, false, false}},
        // An odd count reads the whole pairs it covers.
        DecodeCase{"oddCount",
                   "010303025E00FA",
                   "0",
                   {"60.6", nullptr, nullptr, nullptr},
                   {true, false, false, false}},
        DecodeCase{"exceptionAnswer",
                   "0183044130",
                   "0",
                   {"1668.8", nullptr, nullptr, nullptr},
                   {true, false, false, false}},
        DecodeCase{
            "noByteCount", "0103", "0", {nullptr, nullptr, nullptr, nullptr}, {false, false, false, false}},
        DecodeCase{"empty", "", "0", {nullptr, nullptr, nullptr, nullptr}, {false, false, false, false}},
        DecodeCase{"startNotANumber",
                   "010304025E00FA1A1A",
                   "abc",
                   {"60.6", "25.0", nullptr, nullptr},
                   {true, true, false, false}},
        DecodeCase{"startHuge",
                   "010304025E00FA1A1A",
                   "1e308",
                   {nullptr, nullptr, nullptr, nullptr},
                   {true, true, false, false}},
        DecodeCase{"startNegative",
                   "010304025E00FA1A1A",
                   "-1",
                   {nullptr, nullptr, nullptr, nullptr},
                   {true, true, false, false}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(DecodeAnswer, FullCountOfPairsNeverReadsPastTheEnd)
{
    // 255 announced bytes, none of them here: every pair is missing, nothing changes.
    QByteArray answer = QByteArray::fromHex("0103FF");
    // The count covers 127 whole pairs, so each has to be checked against the answer's real length
    // before it is read.
    const auto display = measure::decodePollAnswer(answer, u("0"));
    for (int k = 0; k < 4; ++k) {
        EXPECT_FALSE(display.texts[static_cast<std::size_t>(k)].has_value());
        EXPECT_FALSE(display.blackened[static_cast<std::size_t>(k)]);
    }
}

// --- the polling interval -----------------------------------------------------------------

struct IntervalCase
{
    const char* text;
    // Zero can mark a rejection because no accepted interval is below 50.
    int intervalMs; // 0: rejected
    const char* message;
};

class Interval : public testing::TestWithParam<IntervalCase>
{
};

// Expected for text that gives no finite number: letters, nothing at all, a thousands separator,
// or "1e400", which overflows a double.
const char* const kNotNumber = "你输入的定时时长格式有误，应该为数字，值范围为100-60000!";
// Expected for text that is a number but lies outside the bounds, such as "49.9" or "60001".
const char* const kOutOfRange = "你输入的定时时长格式有误，应该为数字，值范围为50-60000!";

// The bounds apply to the whole part and the rounding comes afterwards. "49.9" is refused as 49
// although it would round to 50, while "60000.6" passes as 60000 and then becomes 60001, so an
// accepted interval can be one above the upper bound. Halves go to the even number: "50.5" gives
// 50, "51.5" gives 52.
TEST_P(Interval, BoundsRoundingAndMessages)
{
    const IntervalCase c = GetParam();
    const auto result = measure::pollInterval(u(c.text));
    if (c.intervalMs) {
        // The value may be read only from a result that is ok, so a failure has to end the test
        // here.
        ASSERT_TRUE(result.ok()) << c.text;
        EXPECT_EQ(*result, c.intervalMs) << c.text;
    } else {
        EXPECT_FALSE(result.ok()) << c.text;
        EXPECT_EQ(kinds::refusalText(result.kind()), u(c.message)) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Interval,
    testing::Values(IntervalCase{"49", 0, kOutOfRange}, IntervalCase{"49.9", 0, kOutOfRange},
                    IntervalCase{"-5", 0, kOutOfRange}, IntervalCase{"50", 50, nullptr},
                    IntervalCase{"50.4", 50, nullptr}, IntervalCase{"50.5", 50, nullptr},
                    IntervalCase{"51.5", 52, nullptr}, IntervalCase{"60000", 60000, nullptr},
                    IntervalCase{"60000.6", 60001, nullptr}, IntervalCase{"60001", 0, kOutOfRange},
                    IntervalCase{"1000", 1000, nullptr}, IntervalCase{" 100 ", 100, nullptr},
                    IntervalCase{"1e3", 1000, nullptr}, IntervalCase{"1e400", 0, kNotNumber},
                    IntervalCase{"abc", 0, kNotNumber}, IntervalCase{"", 0, kNotNumber},
                    IntervalCase{"1,000", 0, kNotNumber}));

// --- the poll counter ---------------------------------------------------------------------

TEST(PollCounter, WrapsPast65535)
{
    EXPECT_EQ(measure::wrappedCounter(u("1")), u("1"));
    EXPECT_EQ(measure::wrappedCounter(u("65535")), u("65535"));
    // 65535 is the last value kept; the one after it wraps to 0.
    EXPECT_EQ(measure::wrappedCounter(u("65536")), u("0"));
    EXPECT_EQ(measure::nextCounter(u("1")), u("2"));
    // nextCounter only adds one and does not wrap, so 65536 appears until wrappedCounter is
    // applied.
    EXPECT_EQ(measure::nextCounter(u("65535")), u("65536"));
    // The two steps in a row: 65536 is wrapped to 0 first and then counted up to 1. Without the
    // wrap the counter would go on to 65537.
    EXPECT_EQ(measure::nextCounter(measure::wrappedCounter(u("65536"))), u("1"));
    EXPECT_EQ(measure::nextCounter(u("0")), u("1"));
}

} // namespace
