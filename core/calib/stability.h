// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a raw reading has settled: the readings of the last few seconds, their spread and their
// mean. A probe pushed into soil, or a PT100 put into a bath, drifts for a while before its raw
// value holds still; a point captured during the drift calibrates the drift.

#include <QDateTime>
#include <deque>
#include <optional>

namespace calib {

struct StabilitySettings
{
    int intervalMs = 500;     // between two reads of the raw register
    int minReadings = 8;      // N: readings the window must hold before it can be stable
    int windowMs = 4000;      // T: how far back the window reaches
    double bound = 2.0;       // largest spread (highest minus lowest) that counts as still, raw units
    bool autoCapture = false; // capture as soon as the point is stable
};

// Settings a person typed are kept within these, so a window always means something.
StabilitySettings sanitized(StabilitySettings settings);

struct StabilitySample
{
    qint64 atMs = 0; // any steady clock, milliseconds
    double value = 0;
};

class StabilityWindow
{
public:
    explicit StabilityWindow(StabilitySettings settings = {});

    // A reading at `atMs`; readings older than the window drop out. Times must not go back.
    void add(qint64 atMs, double value);
    // Time passes without a reading (the sensor stopped answering): readings older than the
    // window drop out all the same.
    void expire(qint64 nowMs);
    // The probe moved or the point was captured: start again.
    void clear();

    const StabilitySettings& settings() const { return m_settings; }
    // The readings of the window, oldest first.
    const std::deque<StabilitySample>& samples() const { return m_samples; }
    int count() const { return static_cast<int>(m_samples.size()); }
    // Highest minus lowest of the window; nothing while it is empty.
    std::optional<double> spread() const;
    std::optional<double> mean() const;
    // At least N readings within the last T seconds, and their spread within the bound.
    bool stable() const;

private:
    StabilitySettings m_settings;
    std::deque<StabilitySample> m_samples;
};

} // namespace calib
