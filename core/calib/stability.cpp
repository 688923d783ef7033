// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calib/stability.h"

#include <algorithm>
#include <cmath>

namespace calib {

namespace {

constexpr int kShortestIntervalMs = 50;
constexpr int kLongestIntervalMs = 60000;
constexpr int kMostReadings = 1000;

} // namespace

StabilitySettings sanitized(StabilitySettings s)
{
    // The interval is clamped first because it is the lower limit for the window below: an
    // interval typed as 10 becomes 50, and the window is then at least 50.
    s.intervalMs = std::clamp(s.intervalMs, kShortestIntervalMs, kLongestIntervalMs);
    // At least two, since a single reading has a spread of 0 and would count as stable at once.
    s.minReadings = std::clamp(s.minReadings, 2, kMostReadings);
    // The window must be able to hold N readings at the interval.
    s.windowMs = std::clamp(s.windowMs, s.intervalMs, kLongestIntervalMs * 10);
    // A NaN bound would fail every comparison in stable(); as 0 it asks for identical readings.
    if (!std::isfinite(s.bound) || s.bound < 0)
        s.bound = 0;
    return s;
}

StabilityWindow::StabilityWindow(StabilitySettings settings) : m_settings(sanitized(settings)) {}

void StabilityWindow::add(qint64 atMs, double value)
{
    m_samples.push_back({atMs, value});
    expire(atMs);
}

// Stops at the first reading young enough, so it relies on times in ascending order. With a window
// of 4000, a reading at 1000 stays at 5000 and goes at 5001.
void StabilityWindow::expire(qint64 nowMs)
{
    // A reading exactly T old still belongs to the window.
    while (!m_samples.empty() && nowMs - m_samples.front().atMs > m_settings.windowMs)
        m_samples.pop_front();
}

void StabilityWindow::clear()
{
    m_samples.clear();
}

std::optional<double> StabilityWindow::spread() const
{
    if (m_samples.empty())
        return std::nullopt;
    const auto [low, high] = std::minmax_element(
        m_samples.begin(), m_samples.end(), [](const auto& a, const auto& b) { return a.value < b.value; });
    return high->value - low->value;
}

std::optional<double> StabilityWindow::mean() const
{
    if (m_samples.empty())
        return std::nullopt;
    double sum = 0;
    for (const auto& s : m_samples)
        sum += s.value;
    return sum / static_cast<double>(m_samples.size());
}

bool StabilityWindow::stable() const
{
    const auto s = spread();
    // Both limits are inclusive: with a bound of 2.0, readings from 100 to 102 are stable.
    return count() >= m_settings.minReadings && s && *s <= m_settings.bound;
}

} // namespace calib
