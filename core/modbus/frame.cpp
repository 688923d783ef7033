// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/modbus/frame.h"

namespace modbus {

CrcBytes Crc16(const std::uint8_t* cmdstring, int j)
{
    std::uint16_t crc = 0xFFFF;
    // j is the last index, not a length: sealFrame passes 5 to cover six bytes. A negative j reads
    // nothing and leaves the start value 0xFFFF.
    for (int i = 0; i <= j; ++i) {
        crc ^= cmdstring[i];
        // Bits leave at the low end, so the polynomial is used in its reflected form. For a first
        // byte of 0x01 the CRC is 0xFFFE; its low bit is 0, giving 0x7FFF, whose low bit is 1,
        // giving 0x3FFF ^ 0xA001 = 0x9FFE.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001u)
                             : static_cast<std::uint16_t>(crc >> 1);
    }
    CrcBytes result;
    result.HiByte = static_cast<std::uint8_t>(crc & 0xFFu);
    result.LoByte = static_cast<std::uint8_t>(crc >> 8);
    return result;
}

void sealFrame(Frame& frame)
{
    // Covers bytes 0 to 5 only, so it has to run after their last change; any later edit needs a
    // new seal.
    const CrcBytes crc = Crc16(frame.data(), 5);
    frame[6] = crc.HiByte;
    frame[7] = crc.LoByte;
}

Frame readFrame(std::uint8_t address, std::uint8_t function, std::uint8_t startRegister, std::uint8_t count)
{
    // The high bytes of start register and count are fixed at 0, which limits both to 255.
    Frame frame{address, function, 0, startRegister, 0, count, 0, 0};
    sealFrame(frame);
    return frame;
}

Frame writeFrame(std::uint8_t address, std::uint8_t registerHigh, std::uint8_t registerLow,
                 std::uint16_t value)
{
    Frame frame{address,
                6,
                registerHigh,
                registerLow,
                static_cast<std::uint8_t>(value >> 8),
                static_cast<std::uint8_t>(value & 0xFFu),
                0,
                0};
    sealFrame(frame);
    return frame;
}

QByteArray frameBytes(const Frame& frame)
{
    // This constructor makes a deep copy, so the result stays valid after the frame is gone.
    return QByteArray(reinterpret_cast<const char*>(frame.data()), static_cast<int>(frame.size()));
}

QString FormatHex(std::uint8_t BB)
{
    static const char digits[] = "0123456789ABCDEF";
    QString text(2, QLatin1Char('0'));
    text[0] = QLatin1Char(digits[BB >> 4]);
    text[1] = QLatin1Char(digits[BB & 0x0F]);
    return text;
}

QString echoText(const Frame& frame)
{
    QString text;
    text.reserve(24);
    for (std::uint8_t byte : frame) {
        text += FormatHex(byte);
        text += QLatin1Char(' ');
    }
    return text;
}

QString dumpText(const QByteArray& answer)
{
    QString text;
    text.reserve(answer.size() * 3);
    for (char byte : answer) {
        text += QLatin1Char(' ');
        text += FormatHex(static_cast<std::uint8_t>(byte));
    }
    return text;
}

std::optional<std::uint16_t> registerAt(const QByteArray& answer, int offset)
{
    if (offset < 0 || offset + 1 >= answer.size())
        return std::nullopt;
    // Where char is signed, a byte from 0x80 up would turn negative without the cast and spoil the
    // sum. Bytes 0x01 and 0x2C give 1 * 256 + 44 = 300.
    const auto high = static_cast<std::uint8_t>(answer[offset]);
    const auto low = static_cast<std::uint8_t>(answer[offset + 1]);
    return static_cast<std::uint16_t>(high * 256 + low);
}

std::vector<std::optional<std::uint16_t>> announcedRegisters(const QByteArray& answer)
{
    std::vector<std::optional<std::uint16_t>> registers;
    if (answer.size() < 3)
        return registers;
    const int byteCount = static_cast<std::uint8_t>(answer[2]);
    // The bound is the last offset at which a whole announced pair starts: a count of 4 gives
    // offsets 3 and 5, a count of 3 only offset 3, and 0 none. Pairs beyond the received bytes
    // still get an empty entry, so later positions do not shift.
    for (int offset = 3; offset <= byteCount + 1; offset += 2)
        registers.push_back(registerAt(answer, offset));
    return registers;
}

} // namespace modbus
