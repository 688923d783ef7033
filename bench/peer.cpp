// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/peer.h"

#include "bench/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <valgrind/callgrind.h>

namespace bench {

// Turns a polling master's command line into checked arguments and keeps the figures of its
// measured stretch. parsePeerArgs() returns usable arguments or ends the program. begin() and
// end() bracket the stretch, addCycle() and addHandled() collect samples between them, and
// report() must come after end(), when the totals have become differences.
PeerArgs parsePeerArgs(int argc, char** argv, const char* program)
{
    PeerArgs a;
    // The setters write straight into a, by reference.
    const std::vector<Option> table{
        {"--device", "PATH", textInto(a.device)},       {"--baud", "N", intInto(a.baud)},
        {"--interval", "MS", intInto(a.intervalMs)},    {"--seconds", "S", doubleInto(a.seconds)},
        {"--warmup", "S", doubleInto(a.warmupSeconds)}, {"--callgrind", nullptr, flagInto(a.callgrind)},
        {"--phases", nullptr, flagInto(a.phases)},      {"--paints", nullptr, flagInto(a.paints)},
        {"--trend", nullptr, flagInto(a.trend)},
    };
    // Does not return, so the checks below need no else.
    const auto usage = [program, &table] {
        std::fprintf(stderr, "usage: %s poll|idle %s\n", program, usageOf(table).c_str());
        std::exit(2);
    };
    if (argc < 2)
        usage();
    a.mode = argv[1];
    if (a.mode != "poll" && a.mode != "idle" && a.mode != "open-trend" && a.mode != "open-assistant")
        usage();
    if (!parseOptions(argc, argv, 2, table))
        usage();
    // Text that is no number was read as 0, so it is refused here for baud, interval and seconds;
    // a warm-up of 0 is allowed.
    if (a.device.empty() || a.baud <= 0 || a.intervalMs < 1 || a.seconds <= 0 || a.warmupSeconds < 0)
        usage();
    return a;
}

void PollMeasurement::begin(long polls, long answers, bool callgrind)
{
    if (callgrind)
        CALLGRIND_ZERO_STATS;
    m_cycleUs.clear();
    m_handledUs.clear();
    // Start values are stored negated and end() adds the final ones: 40 polls before and 440 after
    // leave 400.
    m_polls = -polls;
    m_answers = -answers;
    m_wall = -nowNanos();
    m_cpu = -processCpuSeconds();
    m_measuring = true;
}

void PollMeasurement::end(long polls, long answers, bool callgrind)
{
    // CPU time is read inside the wall-clock readings at both ends, and before the dump, whose
    // cost stays out.
    m_cpu += processCpuSeconds();
    m_wall += nowNanos();
    if (callgrind)
        CALLGRIND_DUMP_STATS_AT("measured");
    m_polls += polls;
    m_answers += answers;
    m_measuring = false;
}

void PollMeasurement::addCycle(std::int64_t tickNanos, std::int64_t doneNanos)
{
    // Samples outside the stretch, or with a start time of 0, are dropped.
    if (m_measuring && tickNanos != 0)
        m_cycleUs.push_back(static_cast<double>(doneNanos - tickNanos) / 1000.0);
}

void PollMeasurement::addHandled(std::int64_t tickNanos, std::int64_t doneNanos)
{
    if (m_measuring && tickNanos != 0)
        m_handledUs.push_back(static_cast<double>(doneNanos - tickNanos) / 1000.0);
}

bool PollMeasurement::report(int intervalMs, int baud) const
{
    const double wall = static_cast<double>(m_wall) / 1e9;
    char fields[320];
    std::snprintf(fields, sizeof fields,
                  "kind=%s interval_ms=%d baud=%d cpu_s=%.6f wall_s=%.3f percent=%.4f polls=%ld answers=%ld "
                  "cpu_us_per_poll=%.1f peak_kb=%ld",
                  m_kind.c_str(), intervalMs, baud, m_cpu, wall, 100.0 * m_cpu / wall, m_polls, m_answers,
                  m_polls > 0 ? 1e6 * m_cpu / static_cast<double>(m_polls) : 0.0, peakResidentKb());
    printResult("poll", fields);
    printSummary("cycle", summarize(m_cycleUs), "kind=" + m_kind + " unit=us");
    if (!m_handledUs.empty())
        printSummary("handled", summarize(m_handledUs), "kind=" + m_kind + " unit=us");
    // One answer may be missing, as the last request can still be under way at the end: 399 of 400
    // passes, 398 does not.
    return m_polls > 0 && m_answers >= m_polls - 1;
}

} // namespace bench
