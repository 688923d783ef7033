// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every benchmark program shares, with no Qt: a monotonic clock, the process's CPU time and
// memory, sample statistics and the result lines the driver reads.

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// CLOCK_MONOTONIC in nanoseconds: the same clock in every process, so a launcher and its child
// can compare their readings.
std::int64_t nowNanos();

// CPU time of the whole process so far (every thread, user and system), seconds. Read from the
// scheduler's own account, so it is exact even for a process that runs a millisecond a second.
double processCpuSeconds();

// Resident set now and at its peak, kilobytes, from /proc/self/status.
long residentKb();
long peakResidentKb();

struct Summary
{
    std::size_t count = 0;
    double median = 0;
    double p99 = 0;
    double mean = 0;
    double min = 0;
    double max = 0;
};
// Nearest-rank percentiles of the samples (any unit).
Summary summarize(std::vector<double> samples);

// One machine-readable line: "RESULT <name> key=value ...", read by bench/window_bench.py.
void printResult(const std::string& name, const std::string& fields);
// The same with a sample summary: n, median, p99, mean, min, max.
void printSummary(const std::string& name, const Summary& s, const std::string& fields = {});

} // namespace bench
