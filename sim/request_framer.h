// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cuts requests out of the bytes a line delivers, as the sensor's receiver does: an eight-byte
// frame with a good CRC as soon as it is in, sliding over bytes that start none; a frame of
// another length when the silence that ends it comes.

#include "sim/model.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

class RequestFramer
{
public:
    // Adds bytes from the line; returns the eight-byte frames they completed, in order.
    std::vector<Bytes> add(const std::uint8_t* data, std::size_t size);
    // The line fell silent: the bytes kept as one frame when they form a frame of another length
    // with a good CRC; the rest is forgotten.
    std::optional<Bytes> silence();
    bool empty() const { return m_pending.empty(); }
    void clear() { m_pending.clear(); }

private:
    Bytes m_pending;
};

} // namespace sim
