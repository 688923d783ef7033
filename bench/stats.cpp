// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <numeric>

namespace bench {

namespace {

std::int64_t clockNanos(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Compares whole words, so the key needs its colon, as in "VmRSS:"; gives -1 when the file can't
// be read or has no such key.
long statusKb(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string word;
    while (in >> word) {
        if (word == key) {
            long kb = 0;
            in >> kb;
            return kb;
        }
    }
    return -1;
}

} // namespace

std::int64_t nowNanos()
{
    return clockNanos(CLOCK_MONOTONIC);
}

double processCpuSeconds()
{
    return static_cast<double>(clockNanos(CLOCK_PROCESS_CPUTIME_ID)) / 1e9;
}

long residentKb()
{
    return statusKb("VmRSS:");
}

long peakResidentKb()
{
    return statusKb("VmHWM:");
}

Summary summarize(std::vector<double> samples)
{
    Summary s;
    // No samples leave every field at zero; going on would index an empty vector and divide by
    // zero.
    if (samples.empty())
        return s;
    // Sorts the by-value parameter, not the caller's vector; rank, min and max below depend on
    // this order.
    std::sort(samples.begin(), samples.end());
    // k counts from 1: with 10 samples, 0.5 gives k = 5 and samples[4], the lower middle one, not
    // an average; 0.99 gives ceil(9.9) = 10 and samples[9].
    const auto rank = [&samples](double p) {
        const auto k = static_cast<std::size_t>(std::ceil(p * static_cast<double>(samples.size())));
        return samples[std::min(samples.size() - 1, k == 0 ? 0 : k - 1)];
    };
    s.count = samples.size();
    s.median = rank(0.5);
    s.p99 = rank(0.99);
    s.mean = std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
    s.min = samples.front();
    s.max = samples.back();
    return s;
}

void printResult(const std::string& name, const std::string& fields)
{
    std::printf("RESULT %s %s\n", name.c_str(), fields.c_str());
    // Piped stdout is block-buffered, so without this the reader would get the line late.
    std::fflush(stdout);
}

void printSummary(const std::string& name, const Summary& s, const std::string& fields)
{
    char text[256];
    // Text past 255 characters is cut; fields is joined afterwards and stays whole.
    std::snprintf(text, sizeof text, "n=%zu median=%.3f p99=%.3f mean=%.3f min=%.3f max=%.3f", s.count,
                  s.median, s.p99, s.mean, s.min, s.max);
    printResult(name, fields.empty() ? std::string(text) : std::string(text) + " " + fields);
}

} // namespace bench
