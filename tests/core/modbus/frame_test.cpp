// SPDX-License-Identifier: GPL-3.0-or-later
// Frames, their CRC and the hex texts. The CRC bytes were computed once with pymodbus's
// computeCRC, an implementation that shares nothing with the tool's.

#include "core/modbus/frame.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

using modbus::Frame;

namespace {

// Fills bytes 0 to 5 from twelve hex digits and leaves bytes 6 and 7 at zero until sealFrame
// writes the CRC. The loop reads six bytes without a length check, so hex must hold at least
// twelve digits.
Frame frameOf(const char* hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    Frame frame{};
    for (int i = 0; i < 6; ++i)
        frame[i] = static_cast<std::uint8_t>(bytes[i]);
    return frame;
}

} // namespace

TEST(Crc16, MatchesAnIndependentImplementation)
{
    // at6 and at7 are the CRC bytes in the order they stand in the frame, which is the order they
    // are sent.
    struct Case
    {
        const char* bytes;
        std::uint8_t at6;
        std::uint8_t at7;
    };
    const Case cases[] = {
        {"010300000002", 0xC4, 0x0B}, // a single poll of two registers
        {"FA0300000001", 0x91, 0x81}, // the address read
        {"01060B000005", 0x4B, 0xED}, // an address change to 5
        {"010600020064", 0x29, 0xE1}, // 100 written to register 2
        {"010300180001", 0x04, 0x0D}, // the raw PT100 value
        {"010300020014", 0xE4, 0x05}, // the read-all request
        {"0A0B0C0D0E0F", 0x73, 0x87}, {"FFFFFFFFFFFF", 0x01, 0x94}, {"000000000000", 0x00, 0x1B},
    };
    for (const Case& c : cases) {
        Frame frame = frameOf(c.bytes);
        // The 5 is the index of the last byte covered, not a count: the expected values take in
        // all six bytes. HiByte is the one that goes out first, at index 6.
        const modbus::CrcBytes crc = modbus::Crc16(frame.data(), 5);
        EXPECT_EQ(crc.HiByte, c.at6) << c.bytes;
        EXPECT_EQ(crc.LoByte, c.at7) << c.bytes;
        // Sealing must put the same two bytes in place that Crc16 returned, so a swapped order in
        // either one shows up here.
        modbus::sealFrame(frame);
        EXPECT_EQ(frame[6], c.at6) << c.bytes;
        EXPECT_EQ(frame[7], c.at7) << c.bytes;
    }
}

TEST(Crc16, CoversExactlyBytesZeroToFive)
{
    Frame frame = frameOf("010300000002");
    frame[6] = 0x55;
    frame[7] = 0xAA; // stale CRC bytes are not part of the sum
    // The result must be the C4 0B of the first table row, whatever stood in bytes 6 and 7 before.
    modbus::sealFrame(frame);
    EXPECT_EQ(frame[6], 0xC4);
    EXPECT_EQ(frame[7], 0x0B);
}

TEST(FrameLayout, ReadAndWrite)
{
    // Start and count each take two bytes, high byte first, so a count of 2 becomes 00 02. The
    // echo includes the CRC, which shows that readFrame returns a sealed frame.
    EXPECT_EQ(modbus::echoText(modbus::readFrame(1, 3, 0, 2)), QStringLiteral("01 03 00 00 00 02 C4 0B "));
    EXPECT_EQ(modbus::echoText(modbus::readFrame(250, 3, 0, 1)), QStringLiteral("FA 03 00 00 00 01 91 81 "));
    // The register is passed as separate high and low bytes but the value as one number: 100 is
    // 0x64 and is split into 00 64.
    EXPECT_EQ(modbus::echoText(modbus::writeFrame(1, 0x00, 0x02, 100)),
              QStringLiteral("01 06 00 02 00 64 29 E1 "));
    EXPECT_EQ(modbus::echoText(modbus::writeFrame(1, 0x0B, 0x00, 5)),
              QStringLiteral("01 06 0B 00 00 05 4B ED "));
}

TEST(FormatHex, TwoUpperCaseDigits)
{
    const std::pair<std::uint8_t, const char*> cases[] = {{0, "00"},  {10, "0A"},  {15, "0F"},
                                                          {16, "10"}, {171, "AB"}, {255, "FF"}};
    for (const auto& [byte, text] : cases)
        EXPECT_EQ(modbus::FormatHex(byte), QString::fromLatin1(text));
}

TEST(HexTexts, EchoHasTrailingSpaceDumpHasLeadingSpaces)
{
    Frame frame = frameOf("0A0B0C0D0E0F");
    modbus::sealFrame(frame);
    const QString echo = modbus::echoText(frame);
    // Each byte takes two digits and a space, so eight bytes give 24 characters; the nine bytes of
    // the dump below give 27.
    EXPECT_EQ(echo.size(), 24);
    EXPECT_EQ(echo, QStringLiteral("0A 0B 0C 0D 0E 0F 73 87 "));

    const QString dump = modbus::dumpText(QByteArray::fromHex("01030400F1012CAB8D"));
    EXPECT_EQ(dump, QStringLiteral(" 01 03 04 00 F1 01 2C AB 8D"));
    EXPECT_EQ(dump.size(), 27);
    EXPECT_EQ(modbus::dumpText(QByteArray::fromHex("010304")), QStringLiteral(" 01 03 04"));
    EXPECT_EQ(modbus::dumpText(QByteArray()), QString());
}

TEST(RegisterAt, NeverReadsPastTheAnswer)
{
    // Offsets count bytes from the start of the answer, not registers. The data begins at index 3,
    // after station, function and byte count, so offset 3 joins 02 and 5E into 0x025E.
    const QByteArray answer = QByteArray::fromHex("010304025E00FA");
    EXPECT_EQ(modbus::registerAt(answer, 3), std::optional<std::uint16_t>(0x025E));
    EXPECT_EQ(modbus::registerAt(answer, 5), std::optional<std::uint16_t>(0x00FA));
    EXPECT_EQ(modbus::registerAt(answer, 6), std::nullopt); // one byte left
    EXPECT_EQ(modbus::registerAt(answer, 7), std::nullopt);
    EXPECT_EQ(modbus::registerAt(answer, -1), std::nullopt);
    EXPECT_EQ(modbus::registerAt(QByteArray(), 0), std::nullopt);
    // The result is unsigned, so FFFF is 65535 and not -1.
    EXPECT_EQ(modbus::registerAt(QByteArray::fromHex("FFFF"), 0), std::optional<std::uint16_t>(65535));
}

TEST(AnnouncedRegisters, WhatTheByteCountPromisesAndWhatArrived)
{
    using Registers = std::vector<std::optional<std::uint16_t>>;
    const std::optional<std::uint16_t> none;
    struct Case
    {
        const char* answer;
        Registers expected;
    };
    // The byte count at index 2, halved and rounded down, sets the length of the list; a pair that
    // did not fully arrive is an empty entry. A count of 8 gives four entries even with two pairs
    // present, and a count of 3 gives one. Without a count the list is empty.
    const Case cases[] = {
        {"01030400F1012CAB8D", {0x00F1, 0x012C}},
        {"01030800F1012C", {0x00F1, 0x012C, none, none}}, // two pairs announced but never sent
        {"01030400F101", {0x00F1, none}},                 // half a pair
        {"010303AABBCC", {0xAABB}},                       // an odd count: the last byte makes no pair
        {"010300", {}},
        {"0103", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modbus::announcedRegisters(QByteArray::fromHex(c.answer)), c.expected) << c.answer;
}
