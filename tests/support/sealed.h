// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A frame for a test to send or expect: hex bytes with their Modbus CRC appended, low byte first.
// The CRC comes from the simulated sensor's own code, which shares nothing with the tool's.

#include "sim/crc16.h"

#include <QByteArray>
#include <cstdint>

inline QByteArray sealed(const char* hex)
{
    QByteArray bytes = QByteArray::fromHex(hex);
    const std::uint16_t crc = sim::crc16(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                         static_cast<std::size_t>(bytes.size()));
    bytes.append(static_cast<char>(crc & 0xFF));
    bytes.append(static_cast<char>(crc >> 8));
    return bytes;
}
