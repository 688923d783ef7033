// SPDX-License-Identifier: GPL-3.0-or-later
// The scan that finds a request's answer among the bytes received: every check the checked master
// makes (CRC, station, function, byte count, exception answers), and what it passes over. The
// CRCs of the answers come from the simulator's own implementation, not the tool's.

#include "core/modbus/answer_check.h"
#include "qt_printers.h"
#include "sealed.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

using modbus::AnswerScan;
using modbus::Expectation;
using Kind = AnswerScan::Kind;

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

QByteArray badCrc(const char* text)
{
    QByteArray bytes = sealed(text);
    bytes[bytes.size() - 1] = static_cast<char>(bytes[bytes.size() - 1] ^ 0x5A);
    return bytes;
}

modbus::Frame request(const char* text)
{
    const QByteArray bytes = hex(text);
    modbus::Frame frame{};
    for (int i = 0; i < 6; ++i)
        frame[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bytes[i]);
    modbus::sealFrame(frame);
    return frame;
}

Expectation poll()
{
    return modbus::expectRegisters(request("010300000002"));
}

Expectation addressRead()
{
    Expectation e = modbus::expectRegisters(request("FA0300000001"));
    e.anyStation = true;
    return e;
}

Expectation writeRegister2()
{
    return modbus::expectEcho(request("0106000203E8"));
}

Expectation changeAddress1To5()
{
    return modbus::expectAddressChange(request("01060B000005"));
}

struct Case
{
    const char* name;
    std::function<Expectation()> expectation;
    QByteArray received;
    Kind kind;
    QByteArray frame; // the answer found, for the kinds that find one
    int skipped = 0;
    bool firstHadBadCrc = false;
    std::uint8_t exceptionCode = 0;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class ScanAnswer : public ::testing::TestWithParam<Case>
{
};

TEST_P(ScanAnswer, FindsTheAnswerOrSaysWhatIsMissing)
{
    const Case& c = GetParam();
    const AnswerScan scan = modbus::scanAnswer(c.received, c.expectation());
    EXPECT_EQ(scan.kind, c.kind);
    EXPECT_EQ(scan.frame, c.frame);
    EXPECT_EQ(scan.skipped, c.skipped);
    EXPECT_EQ(scan.firstHadBadCrc, c.firstHadBadCrc);
    EXPECT_EQ(scan.exceptionCode, c.exceptionCode);
}

// Test names from the case names: letters and digits, words joined by underscores.
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

const QByteArray kPollAnswer = sealed("0103040190 00F8");
const QByteArray kOtherStationAnswer = sealed("0203040190 00F8");

INSTANTIATE_TEST_SUITE_P(
    Registers, ScanAnswer,
    ::testing::Values(
        Case{"whole", poll, kPollAnswer, Kind::Answer, kPollAnswer},
        Case{"nothing yet", poll, QByteArray(), Kind::NeedMore, QByteArray()},
        Case{"first half", poll, kPollAnswer.left(5), Kind::NeedMore, QByteArray()},
        Case{"noise first", poll, hex("FF00") + kPollAnswer, Kind::Answer, kPollAnswer, 2},
        // Another station's answer is passed over whole; the scan waits on for this one's.
        Case{"other station", poll, kOtherStationAnswer, Kind::NeedMore, QByteArray(), 9},
        Case{"other station, then this one", poll, kOtherStationAnswer + kPollAnswer, Kind::Answer,
             kPollAnswer, 9},
        Case{"other function", poll, sealed("0104040190 00F8"), Kind::NeedMore, QByteArray(), 9},
        Case{"bad CRC", poll, badCrc("0103040190 00F8"), Kind::NeedMore, QByteArray(), 9, true},
        // Noise can carry the station and function by chance; a real answer after it still counts.
        Case{"bad CRC, then the answer", poll, badCrc("0103040190 00F8") + kPollAnswer, Kind::Answer,
             kPollAnswer, 9, true},
        Case{"exception", poll, sealed("018302"), Kind::Exception, sealed("018302"), 0, false, 2},
        Case{"exception, bad CRC", poll, badCrc("018302"), Kind::NeedMore, QByteArray(), 5, true},
        Case{"exception from another station", poll, sealed("028302"), Kind::NeedMore, QByteArray(), 5},
        // A byte count announcing two pairs more than the CRC-checked frame holds.
        Case{"short byte count", poll, sealed("0103080190 00F8"), Kind::Malformed, sealed("0103080190 00F8")},
        Case{"more registers than asked", poll, sealed("0103060190 00F8 0001"), Kind::Malformed,
             sealed("0103060190 00F8 0001")},
        Case{"address read, any sensor", addressRead, sealed("2303020023"), Kind::Answer,
             sealed("2303020023")},
        Case{"address read, exception", addressRead, sealed("078301"), Kind::Exception, sealed("078301"), 0,
             false, 1}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    Echo, ScanAnswer,
    ::testing::Values(
        Case{"echo", writeRegister2, modbus::frameBytes(request("0106000203E8")), Kind::Answer,
             modbus::frameBytes(request("0106000203E8"))},
        // The value is the caller's to compare: the sensor may have taken another.
        Case{"echo of another value", writeRegister2, sealed("0106000203E7"), Kind::Answer,
             sealed("0106000203E7")},
        // A late echo of a write to another register answers another request.
        Case{"echo of another register", writeRegister2, sealed("0106000303E8"), Kind::NeedMore, QByteArray(),
             8},
        Case{"refused", writeRegister2, sealed("018603"), Kind::Exception, sealed("018603"), 0, false, 3},
        Case{"echo cut short", writeRegister2, modbus::frameBytes(request("0106000203E8")).left(6),
             Kind::NeedMore, QByteArray()}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    AddressChange, ScanAnswer,
    ::testing::Values(
        Case{"sensor's answer from the new address", changeAddress1To5, sealed("05060105"), Kind::Answer,
             sealed("05060105")},
        Case{"sensor's answer from the old address", changeAddress1To5, sealed("01060105"), Kind::Answer,
             sealed("01060105")},
        Case{"echo", changeAddress1To5, modbus::frameBytes(request("01060B000005")), Kind::Answer,
             modbus::frameBytes(request("01060B000005"))},
        Case{"another station", changeAddress1To5, sealed("07060107"), Kind::NeedMore, QByteArray(), 6},
        Case{"bad CRC", changeAddress1To5, badCrc("05060105"), Kind::NeedMore, QByteArray(), 6, true},
        Case{"refused", changeAddress1To5, sealed("058603"), Kind::Exception, sealed("058603"), 0, false, 3}),
    caseName);

TEST(ExceptionName, NamesTheStandardCodes)
{
    EXPECT_EQ(modbus::exceptionName(1), QStringLiteral("illegal function"));
    EXPECT_EQ(modbus::exceptionName(2), QStringLiteral("illegal data address"));
    EXPECT_EQ(modbus::exceptionName(3), QStringLiteral("illegal data value"));
    EXPECT_EQ(modbus::exceptionName(4), QStringLiteral("server device failure"));
    EXPECT_EQ(modbus::exceptionName(6), QStringLiteral("server device busy"));
    EXPECT_EQ(modbus::exceptionName(0x42), QStringLiteral("exception 66"));
}

TEST(ExpectedAnswerLength, FollowsTheRequest)
{
    EXPECT_EQ(modbus::expectedAnswerLength(poll()), 9);
    EXPECT_EQ(modbus::expectedAnswerLength(modbus::expectRegisters(request("010300020014"))), 45);
    EXPECT_EQ(modbus::expectedAnswerLength(writeRegister2()), 8);
}

} // namespace
