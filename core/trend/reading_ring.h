// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The readings a trend shows, kept compactly in a ring of fixed size (24 hours at 50 ms in about
// 44 MB), with a two-level summary of every 64 and every 4096 samples so that the extremes, sums
// and gaps of any stretch are found in a few hundred steps however many readings it holds.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace measure {
struct Reading;
}

namespace trend {

enum class Series
{
    Moisture = 0,
    Temperature = 1
};
constexpr int kSeriesCount = 2;

// One poll: answered (with the values that arrived) or not.
struct Sample
{
    std::int64_t ms = 0;                // ms since the epoch, UTC
    float value[kSeriesCount] = {0, 0}; // % and ℃
    std::uint16_t raw[kSeriesCount] = {0, 0};
    std::int16_t station = -1; // -1: the station was not a byte
    std::uint8_t present = 0;  // bit s: the series' value arrived

    bool has(Series s) const { return (present >> static_cast<int>(s)) & 1u; }
};

// A stretch of one series: its extremes, sum and count of values, and the polls without one.
struct Summary
{
    float min = std::numeric_limits<float>::infinity();
    float max = -std::numeric_limits<float>::infinity();
    double sum = 0;
    std::uint32_t count = 0;
    std::uint32_t gaps = 0;

    void add(const Summary& other);
    void add(float value);
    std::optional<double> mean() const;
};

class ReadingRing
{
public:
    // 24 hours of polls every 50 ms.
    static constexpr std::size_t kDayAt50Ms = 24u * 3600u * 20u;
    static constexpr std::size_t kBlock = 64;                 // samples a first-level summary covers
    static constexpr std::size_t kBigBlock = kBlock * kBlock; // and a second-level one

    // Room for at least `capacity` samples (rounded up to whole big blocks); once full, each new
    // sample replaces the oldest. Memory is taken as the ring fills.
    explicit ReadingRing(std::size_t capacity = kDayAt50Ms);

    // An answered poll. Times never go back: one earlier than the last (a clock set back) is
    // taken as the last.
    void addReading(const measure::Reading& reading);
    // A poll sent at `ms` that got no answer: a gap in both lines.
    void addMissed(std::int64_t ms);
    void add(Sample sample);

    std::size_t capacity() const { return m_capacity; }
    // The samples held, oldest first: at(0) .. at(size() - 1).
    std::size_t size() const;
    const Sample& at(std::size_t index) const;
    const Sample* latest() const { return size() ? &at(size() - 1) : nullptr; }
    // The bytes the ring takes when full, summaries included.
    std::size_t memoryBytes() const;

    // The index of the first sample at or after `ms` (size() when none).
    std::size_t lowerBound(std::int64_t ms) const;
    // The samples [from, to) of one series.
    Summary summarize(Series series, std::size_t from, std::size_t to) const;
    // The samples of the times [fromMs, toMs).
    Summary summarizeTimes(Series series, std::int64_t fromMs, std::int64_t toMs) const;

private:
    struct BlockSummary
    {
        Summary series[kSeriesCount];
    };
    const Sample& logical(std::uint64_t n) const { return m_samples[n % m_capacity]; }
    void note(BlockSummary& block, bool reset, const Sample& sample);

    std::size_t m_capacity;
    std::uint64_t m_total = 0; // samples ever added; the newest is m_total - 1
    std::vector<Sample> m_samples;
    std::vector<BlockSummary> m_blocks;
    std::vector<BlockSummary> m_bigBlocks;
};

} // namespace trend
