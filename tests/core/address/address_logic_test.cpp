// SPDX-License-Identifier: GPL-3.0-or-later
// The address frames, the checks of an address change and the address an answer carries.

#include "core/address/address_logic.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

TEST(AddressFrames, ReadGoesToAddress250ForOneRegister)
{
    // FA is address 250, 03 reads registers, 0000 is the first register and 0001 the count; the
    // last two bytes are the CRC, low byte first.
    EXPECT_EQ(modbus::frameBytes(address::readAddressFrame()), QByteArray::fromHex("FA0300000001"
                                                                                   "9181"));
}

TEST(AddressFrames, ChangeWritesTheNewAddressIntoRegister0B00AtTheOldAddress)
{
    // The braces hold the old address, then the new one. The frame goes to 01, where the sensor
    // still listens, and 0005 is the value written; swapped, it would go to address 5.
    EXPECT_EQ(modbus::frameBytes(address::changeAddressFrame({1, 5})), QByteArray::fromHex("01060B000005"
                                                                                           "4BED"));
}

const char* const kOldFormat = "你输入的原设备地址格式有误!";
const char* const kNewFormat = "你输入的目标设备地址格式有误!";
// This text and the next differ only in the closing exclamation mark, so only an exact comparison
// tells the two refusals apart.
const char* const kZero = "请指定正确的设备地址，正确值范围为1-35";
const char* const kTooHigh = "请指定正确的设备地址，正确值范围为1-35!";

struct CheckCase
{
    const char* oldText;
    const char* newText;
    const char* message; // nullptr: accepted
    // The bytes are compared only for accepted cases; refused ones carry 0 as a filler.
    int oldByte;
    int newByte;
};

class AddressCheck : public testing::TestWithParam<CheckCase>
{
};

TEST_P(AddressCheck, RefusesWithTheFirstFailingCheckOrGivesTheBytes)
{
    const CheckCase& c = GetParam();
    const address::ChangeCheck check =
        address::checkAddressChange(QString::fromUtf8(c.oldText), QString::fromUtf8(c.newText));
    if (c.message) {
        EXPECT_FALSE(check.ok());
        EXPECT_EQ(kinds::refusalText(check.kind()), QString::fromUtf8(c.message));
    } else {
        // A refusal ends the case here, before the bytes are read through the arrow, and prints
        // its text.
        ASSERT_TRUE(check.ok()) << testing::PrintToString(kinds::refusalText(check.kind()));
        EXPECT_EQ(check->oldAddress, c.oldByte);
        EXPECT_EQ(check->newAddress, c.newByte);
    }
}

// Numbers are rounded down: 35.9 gives 35 and passes, 0.7 gives 0 and is refused. An old address
// must fit a byte, so -0.5 (-1) and 256 are format errors there, while a new address of -1 gets
// the zero message. Both formats are checked before either range.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddressCheck,
    testing::Values(CheckCase{"1", "5", nullptr, 1, 5}, CheckCase{"0", "5", kZero, 0, 0},
                    CheckCase{"1", "0", kZero, 0, 0}, CheckCase{"1", "0.7", kZero, 0, 0},
                    CheckCase{"0.7", "5", kZero, 0, 0}, CheckCase{"1", "35.9", nullptr, 1, 35},
                    CheckCase{"1", "36", kTooHigh, 0, 0}, CheckCase{"1", "36.0", kTooHigh, 0, 0},
                    CheckCase{"0", "36", kZero, 0, 0},      // the zero test comes first
                    CheckCase{"250", "5", nullptr, 250, 5}, // only zero is refused for the old address
                    CheckCase{" 3.9 ", "1e1", nullptr, 3, 10},
                    CheckCase{"abc", "xyz", kOldFormat, 0, 0}, // letters in both: only the first message
                    CheckCase{"", "5", kOldFormat, 0, 0}, CheckCase{"1", "xyz", kNewFormat, 0, 0},
                    CheckCase{"0", "", kNewFormat, 0, 0}, // both number checks before the range
                    CheckCase{"255", "35", nullptr, 255, 35},
                    CheckCase{"256", "5", kOldFormat, 0, 0},  // no byte holds it
                    CheckCase{"-0.5", "5", kOldFormat, 0, 0}, // integer part -1
                    CheckCase{"1", "-1", kZero, 0, 0}, CheckCase{"1", "-0.5", kZero, 0, 0}));

struct AnswerCase
{
    const char* hex;
    int byteIndex;
    const char* text; // nullptr: nothing
};

class AddressAnswer : public testing::TestWithParam<AnswerCase>
{
};

TEST_P(AddressAnswer, TakesTheAddressByte)
{
    const AnswerCase& c = GetParam();
    const auto text = address::addressText(QByteArray::fromHex(c.hex), c.byteIndex);
    if (c.text) {
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, QString::fromUtf8(c.text));
    } else {
        EXPECT_FALSE(text.has_value());
    }
}

// The read answer's address is its first byte: 0x23 is 35, and FF0302 gives 255 although the frame
// is cut short. The change answer's is the fourth byte, so the three bytes 050601 give nothing,
// just as an empty answer does.
INSTANTIATE_TEST_SUITE_P(Cases, AddressAnswer,
                         testing::Values(AnswerCase{"23030200235D9B", address::kReadAnswerByte, "35"},
                                         AnswerCase{"FF0302", address::kReadAnswerByte, "255"},
                                         AnswerCase{"0506010581A2", address::kChangeAnswerByte, "5"},
                                         AnswerCase{"050601", address::kChangeAnswerByte, nullptr},
                                         AnswerCase{"", address::kReadAnswerByte, nullptr}));

} // namespace
