// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Readings that move: moisture and temperature following slow curves around where the sensor
// was put, with a little noise, so that a trend has something to show.

#include <cstdint>

namespace sim {

struct WanderPoint
{
    double moisture;    // percent, 0..100
    double temperature; // degrees Celsius
};

// Where a sensor set to `moisture` and `temperature` wanders to `seconds` after it came on;
// `noise` is the sensor's own noise state, moved on by each call.
WanderPoint wanderAt(double moisture, double temperature, double seconds, std::uint32_t& noise);

} // namespace sim
