// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/trend/reading_ring.h"

#include "core/measure/reading.h"

#include <algorithm>

namespace trend {

// An empty summary holds +infinity and -infinity as its extremes, so merging one in changes
// neither min nor max.
void Summary::add(const Summary& other)
{
    min = std::min(min, other.min);
    max = std::max(max, other.max);
    sum += other.sum;
    count += other.count;
    gaps += other.gaps;
}

void Summary::add(float value)
{
    min = std::min(min, value);
    max = std::max(max, value);
    sum += value;
    ++count;
}

std::optional<double> Summary::mean() const
{
    // A stretch of gaps alone has no values to divide by, so it yields nothing rather than 0.
    if (count == 0)
        return std::nullopt;
    return sum / count;
}

// Rounds up to whole big blocks so that sample slots and summary slots wrap together: the default
// 1728000 becomes 422 blocks of 4096, or 1728512 samples, and a capacity of 0 still gets one
// block.
ReadingRing::ReadingRing(std::size_t capacity)
    : m_capacity(std::max<std::size_t>(1, (capacity + kBigBlock - 1) / kBigBlock) * kBigBlock)
{
    // Reserved, not touched: the pages are the system's until the ring reaches them.
    m_samples.reserve(m_capacity);
    m_blocks.resize(m_capacity / kBlock);
    m_bigBlocks.resize(m_capacity / kBigBlock);
}

void ReadingRing::addReading(const measure::Reading& reading)
{
    Sample sample;
    sample.ms = reading.time.toMSecsSinceEpoch();
    if (reading.station && *reading.station >= 0 && *reading.station <= 255)
        sample.station = static_cast<std::int16_t>(*reading.station);
    for (std::size_t k = 0; k < reading.registers.size(); ++k) {
        const auto& value = reading.registers[k];
        // The channel is the register's index shifted by firstChannel: with a shift of 1, register
        // 0 fills series 1 and register 1 is dropped.
        const double channel = static_cast<double>(k) + reading.firstChannel;
        if (!value || (channel != 0 && channel != 1))
            continue;
        const int s = static_cast<int>(channel);
        sample.raw[s] = *value;
        sample.present |= static_cast<std::uint8_t>(1u << s);
    }
    if (reading.moisture)
        sample.value[0] = static_cast<float>(*reading.moisture);
    if (reading.temperature)
        sample.value[1] = static_cast<float>(*reading.temperature);
    add(sample);
}

void ReadingRing::addMissed(std::int64_t ms)
{
    Sample sample;
    sample.ms = ms;
    add(sample);
}

void ReadingRing::note(BlockSummary& block, bool reset, const Sample& sample)
{
    if (reset)
        block = BlockSummary{};
    for (int s = 0; s < kSeriesCount; ++s) {
        if (sample.has(static_cast<Series>(s)))
            block.series[s].add(sample.value[s]);
        else
            ++block.series[s].gaps;
    }
}

void ReadingRing::add(Sample sample)
{
    // lowerBound searches by halving and needs times that never decrease, so an earlier time is
    // raised to that of the newest sample.
    if (m_total > 0)
        sample.ms = std::max(sample.ms, logical(m_total - 1).ms);
    const std::uint64_t n = m_total;
    // While the ring fills, n equals m_samples.size(), so push_back places the sample in the same
    // slot that n % m_capacity names later.
    if (m_samples.size() < m_capacity)
        m_samples.push_back(sample);
    else
        m_samples[n % m_capacity] = sample;
    // A block's summary starts again when its first sample is written over: by then every sample
    // it summed has left the ring or is about to.
    note(m_blocks[(n / kBlock) % m_blocks.size()], n % kBlock == 0, sample);
    note(m_bigBlocks[(n / kBigBlock) % m_bigBlocks.size()], n % kBigBlock == 0, sample);
    ++m_total;
}

std::size_t ReadingRing::size() const
{
    return static_cast<std::size_t>(std::min<std::uint64_t>(m_total, m_capacity));
}

const Sample& ReadingRing::at(std::size_t index) const
{
    // The index must be below size(). With 4096 slots and 5000 samples added, at(0) is sample 904
    // and at(3192) is sample 4096, back in slot 0.
    return logical(m_total - size() + index);
}

std::size_t ReadingRing::memoryBytes() const
{
    return m_capacity * sizeof(Sample) + (m_blocks.size() + m_bigBlocks.size()) * sizeof(BlockSummary);
}

std::size_t ReadingRing::lowerBound(std::int64_t ms) const
{
    std::size_t low = 0, high = size();
    // Samples below low are earlier than ms and those from high on are not, so among equal times
    // the first is found.
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (at(mid).ms < ms)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

Summary ReadingRing::summarize(Series series, std::size_t from, std::size_t to) const
{
    Summary out;
    const int s = static_cast<int>(series);
    const std::uint64_t oldest = m_total - size();
    std::uint64_t n = oldest + from;
    const std::uint64_t end = oldest + std::min(to, size());
    // Single samples up to a block's start, whole blocks while they fit, single samples after.
    // A whole block inside [oldest, m_total) has not been written over since it was summed.
    while (n < end) {
        // From 60 to 200 in a ring that has not wrapped, this takes samples 60 to 63, the blocks
        // at 64 and 128, then samples 192 to 199: 14 steps for 140 samples. A block still being
        // filled is not taken whole, since its end lies past m_total.
        if (n % kBigBlock == 0 && n + kBigBlock <= end) {
            out.add(m_bigBlocks[(n / kBigBlock) % m_bigBlocks.size()].series[s]);
            n += kBigBlock;
        } else if (n % kBlock == 0 && n + kBlock <= end) {
            out.add(m_blocks[(n / kBlock) % m_blocks.size()].series[s]);
            n += kBlock;
        } else {
            const Sample& sample = logical(n);
            if (sample.has(series))
                out.add(sample.value[s]);
            else
                ++out.gaps;
            ++n;
        }
    }
    return out;
}

Summary ReadingRing::summarizeTimes(Series series, std::int64_t fromMs, std::int64_t toMs) const
{
    return summarize(series, lowerBound(fromMs), lowerBound(toMs));
}

} // namespace trend
