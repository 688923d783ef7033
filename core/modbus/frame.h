// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Modbus RTU request frames of eight bytes, their CRC, and the hex texts the window shows.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace modbus {

// Bytes 0 to 5 are header and data, 6 and 7 the CRC, low-order byte first.
using Frame = std::array<std::uint8_t, 8>;

// The two result bytes of Crc16. The names are historical: HiByte holds the CRC's low-order byte,
// which goes to index 6 and is sent first; LoByte the high-order byte, at index 7.
struct CrcBytes
{
    std::uint8_t HiByte = 0;
    std::uint8_t LoByte = 0;
};

// CRC-16/MODBUS of cmdstring[0..j] inclusive.
CrcBytes Crc16(const std::uint8_t* cmdstring, int j);

// Computes the CRC of bytes 0 to 5 and places it at indices 6 and 7.
void sealFrame(Frame& frame);

// Read request: address, function, 0, start register, 0, register count, CRC.
Frame readFrame(std::uint8_t address, std::uint8_t function, std::uint8_t startRegister, std::uint8_t count);
// Write-single-register request: address, 6, register high, register low, value high, value low, CRC.
Frame writeFrame(std::uint8_t address, std::uint8_t registerHigh, std::uint8_t registerLow,
                 std::uint16_t value);

// The frame's eight bytes, as the port writes them.
QByteArray frameBytes(const Frame& frame);

// Two upper-case hex digits of one byte.
QString FormatHex(std::uint8_t BB);

// The echo of a sent frame: each byte as two hex digits followed by one space (24 characters).
QString echoText(const Frame& frame);

// The dump of received bytes: one space before each two-digit group, none trailing.
QString dumpText(const QByteArray& answer);

// The register value at the given byte offset of an answer, high byte first; nothing when the
// answer does not hold both bytes.
std::optional<std::uint16_t> registerAt(const QByteArray& answer, int offset);

// The registers a read answer's byte count announces (byte 2), from index 3, in order: each value,
// or nothing for a pair that did not arrive. An answer without a byte count announces none.
std::vector<std::optional<std::uint16_t>> announcedRegisters(const QByteArray& answer);

} // namespace modbus
