// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CRC-16/MODBUS: init 0xFFFF, reflected polynomial 0xA001; sent low byte first.

#include <cstddef>
#include <cstdint>

namespace sim {

inline std::uint16_t crc16(const std::uint8_t* data, std::size_t size)
{
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

// True when the last two bytes of the frame are the CRC of the bytes before them.
inline bool crcValid(const std::uint8_t* frame, std::size_t size)
{
    if (size < 3)
        return false;
    const std::uint16_t crc = crc16(frame, size - 2);
    return frame[size - 2] == (crc & 0xFF) && frame[size - 1] == (crc >> 8);
}

} // namespace sim
