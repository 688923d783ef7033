// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/wander.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// -1 .. 1, from a small linear congruential generator: the same on every machine.
double nextNoise(std::uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
}

} // namespace

WanderPoint wanderAt(double moisture, double temperature, double seconds, std::uint32_t& noise)
{
    // Minutes-long swells with a shorter ripple; the noise is a tenth of a percent or so, about
    // what a probe in wet soil shows from one reading to the next.
    const double m = moisture + 4.0 * std::sin(kTwoPi * seconds / 240.0) +
                     1.5 * std::sin(kTwoPi * seconds / 53.0) + 0.15 * nextNoise(noise);
    const double t = temperature + 1.2 * std::sin(kTwoPi * seconds / 420.0 + 0.7) + 0.05 * nextNoise(noise);
    return WanderPoint{std::clamp(m, 0.0, 100.0), t};
}

} // namespace sim
