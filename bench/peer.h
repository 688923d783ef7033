// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the polling masters that the driver runs side by side share: their command line and the
// measured stretch of a timed-polling run (CPU, wall time, polls, answers, cycle times, memory).
//
//   PROGRAM poll --device PATH [--baud N] [--interval MS] [--seconds S] [--warmup S] [--callgrind]
//   PROGRAM idle --device PATH [--baud N]
// `poll` polls at the interval; after the warm-up it measures for the given seconds and prints
// its RESULT lines. `idle` starts up as for polling and waits to be ended: the start-up launcher
// times it. Under valgrind, --callgrind counts instructions of the measured stretch only; --phases
// has the window split each cycle into its parts; --paints has it count the paint events of each
// control (in the measured stretch, or in start-up for `idle`); --trend has it poll with its trend
// window open.

#include "bench/stats.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct PeerArgs
{
    std::string mode; // "poll", "idle", or "open-trend" / "open-assistant" (the window's only)
    std::string device;
    int baud = 9600;
    int intervalMs = 50;
    double seconds = 20;
    double warmupSeconds = 2;
    bool callgrind = false;
    bool phases = false; // the window also times the parts of each cycle
    bool paints = false; // the window counts paint events by control
    bool trend = false;  // the window opens its trend window before it starts polling
};

// Exits with status 2 and a usage line on a bad command line.
PeerArgs parsePeerArgs(int argc, char** argv, const char* program);

// The measured stretch of one run.
class PollMeasurement
{
public:
    explicit PollMeasurement(std::string kind) : m_kind(std::move(kind)) {}

    // Starts the measured stretch: the counts given are those of the polls and answers so far.
    void begin(long polls, long answers, bool callgrind);
    void end(long polls, long answers, bool callgrind);
    // One request to its reading shown, for the run's cycle statistics (only while measuring).
    void addCycle(std::int64_t tickNanos, std::int64_t doneNanos);
    // One request to the end of its answer's handling, where that is later than the reading shown.
    void addHandled(std::int64_t tickNanos, std::int64_t doneNanos);
    bool measuring() const { return m_measuring; }

    // Prints "RESULT poll kind=...", "RESULT cycle kind=..." and, where there are any, "RESULT
    // handled kind=..."; true when every poll was answered.
    bool report(int intervalMs, int baud) const;

private:
    std::string m_kind;
    bool m_measuring = false;
    double m_cpu = 0;
    std::int64_t m_wall = 0;
    long m_polls = 0;
    long m_answers = 0;
    std::vector<double> m_cycleUs;
    std::vector<double> m_handledUs;
};

} // namespace bench
