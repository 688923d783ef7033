// SPDX-License-Identifier: GPL-3.0-or-later
// The trend's ring of readings: what it holds and for how long, in how much memory, the summaries
// of any stretch, the reduction to pixel columns, and the polls it gets from a reading feed.

#include "core/measure/reading.h"
#include "core/trend/columns.h"
#include "core/trend/reading_ring.h"
#include "core/trend/trend_recorder.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

namespace {

using trend::ReadingRing;
using trend::Sample;
using trend::Series;
using trend::Summary;

// Checks the trend's ring mostly by comparing its quick answers with slow recounts of the same
// samples. A seeded generator fills rings of several sizes, and summaries, pixel columns and drawn
// paths must agree with the recount. Short hand-made sequences then fix the exact numbers for
// means, gaps, line breaks and times. The last test goes the whole way from raw answer bytes
// through the decoder and the feed to the recorder's ring. All times are counted from this start.
constexpr std::int64_t kStart = 1'798'761'600'000; // 2027-01-01T00:00:00Z

// Bit 0 of present stands for moisture in value[0], bit 1 for temperature in value[1]. A value not
// given leaves its bit clear, and the sample then counts as a gap for that series alone.
Sample sample(std::int64_t ms, std::optional<float> moisture, std::optional<float> temperature)
{
    Sample s;
    s.ms = ms;
    if (moisture) {
        s.value[0] = *moisture;
        s.present |= 1;
    }
    if (temperature) {
        s.value[1] = *temperature;
        s.present |= 2;
    }
    return s;
}

// The same summary the slow way.
Summary bruteForce(const ReadingRing& ring, Series series, std::size_t from, std::size_t to)
{
    Summary out;
    // The stretch is half open, so equal ends give an empty summary with no gaps.
    for (std::size_t i = from; i < to; ++i) {
        if (ring.at(i).has(series))
            out.add(ring.at(i).value[static_cast<int>(series)]);
        else
            ++out.gaps;
    }
    return out;
}

void expectSame(const Summary& got, const Summary& want)
{
    EXPECT_EQ(got.count, want.count);
    EXPECT_EQ(got.gaps, want.gaps);
    // Without a single value there is no minimum or maximum to compare.
    if (want.count > 0) {
        EXPECT_EQ(got.min, want.min);
        EXPECT_EQ(got.max, want.max);
        // Sums added up in another order round differently, so the tolerance is relative: 0.02 on
        // a sum of 20,000, and never less than 1e-6. Minimum and maximum involve no rounding and
        // must match exactly.
        EXPECT_NEAR(got.sum, want.sum, 1e-6 * std::max(1.0, std::abs(want.sum)));
    }
}

// A wandering line with a missed poll now and then, and a spike or dip the reduction must keep.
void fill(ReadingRing& ring, std::size_t count, std::uint32_t seed)
{
    // A fixed seed repeats the same sequence, so a failure can be run again.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    float m = 20, t = 15;
    for (std::size_t k = 0; k < count; ++k) {
        const std::int64_t ms = kStart + static_cast<std::int64_t>(k) * 50;
        m += noise(random);
        t += noise(random);
        if (random() % 97 == 0) {
            ring.addMissed(ms);
            continue;
        }
        // The spike goes into this one sample and not into m, so the line returns at once and an
        // extreme of 40 up or down rests on a single reading.
        const float spike = random() % 1013 == 0 ? 40.0f : random() % 1019 == 0 ? -40.0f : 0.0f;
        // Temperature is also left out about once in 31 samples, which gives the two series
        // different gap counts.
        ring.add(sample(ms, m + spike, random() % 31 == 0 ? std::nullopt : std::optional<float>(t)));
    }
}

struct RingCase
{
    const char* name;
    std::size_t capacity;
    std::size_t added;
    int columns;
};

class RingStretches : public testing::TestWithParam<RingCase>
{
};

TEST_P(RingStretches, SummariesEqualTheSamples)
{
    const RingCase& c = GetParam();
    ReadingRing ring(c.capacity);
    fill(ring, c.added, 7);
    // Measured against the ring's own capacity, not the one asked for. Once more samples are added
    // than fit, the size stays there.
    ASSERT_EQ(ring.size(), std::min(c.added, ring.capacity()));
    std::mt19937 random(11);
    for (int k = 0; k < 300; ++k) {
        // The extra one lets an end fall on size(), just past the newest sample; two equal draws
        // test the empty stretch.
        std::size_t a = random() % (ring.size() + 1), b = random() % (ring.size() + 1);
        if (a > b)
            std::swap(a, b);
        for (const Series s : {Series::Moisture, Series::Temperature})
            expectSame(ring.summarize(s, a, b), bruteForce(ring, s, a, b));
    }
    for (const Series s : {Series::Moisture, Series::Temperature})
        expectSame(ring.summarize(s, 0, ring.size()), bruteForce(ring, s, 0, ring.size()));
}

TEST_P(RingStretches, ColumnsKeepEveryExtreme)
{
    const RingCase& c = GetParam();
    ReadingRing ring(c.capacity);
    fill(ring, c.added, 3);
    // The end is exclusive, so one millisecond is added to take in the newest sample. The start
    // comes from the ring because a wrapped one has lost its first samples.
    const std::int64_t from = ring.at(0).ms, to = ring.latest()->ms + 1;
    for (const Series s : {Series::Moisture, Series::Temperature}) {
        const auto columns = trend::reduceToColumns(ring, s, from, to, c.columns);
        ASSERT_EQ(static_cast<int>(columns.size()), c.columns);
        // Every sample lies in exactly one column, within its extremes, and each column's extremes
        // are samples of its own stretch.
        Summary all;
        std::uint32_t gaps = 0;
        for (const Summary& column : columns) {
            all.add(column);
            gaps += column.gaps;
        }
        // Adding the columns together must give the whole ring again: a sample dropped or counted
        // twice at a column's edge would change the count.
        expectSame(all, bruteForce(ring, s, 0, ring.size()));
        EXPECT_EQ(gaps, all.gaps);
        for (int k = 0; k < c.columns; ++k) {
            const auto edge = [&](int j) {
                // Cut down to whole milliseconds. For 64 samples 50 ms apart, to - from is 3151,
                // and over 7 columns edge(1) is 450: the first column holds the nine samples from
                // 0 to 400 ms, and the one at 450 opens the second.
                return from + static_cast<std::int64_t>(static_cast<long double>(to - from) * j / c.columns);
            };
            const std::size_t a = ring.lowerBound(edge(k)), b = ring.lowerBound(edge(k + 1));
            expectSame(columns[static_cast<std::size_t>(k)], bruteForce(ring, s, a, b));
        }
        // The drawn lines reach every column's minimum and maximum.
        const auto paths = trend::columnPaths(columns, from, to);
        // The infinities give way to the first point. With nothing drawn they would remain, so the
        // comparison waits for a count above zero.
        float drawnMin = INFINITY, drawnMax = -INFINITY;
        for (const auto& path : paths)
            for (const trend::Point& p : path) {
                drawnMin = std::min(drawnMin, static_cast<float>(p.value));
                drawnMax = std::max(drawnMax, static_cast<float>(p.value));
            }
        if (all.count > 0) {
            EXPECT_EQ(drawnMin, all.min);
            EXPECT_EQ(drawnMax, all.max);
        }
    }
}

// The rows cover a ring partly filled, one overrun several times and one with far more columns
// than samples. With 4096 places, "wrapped_mid_block" adds 6149 samples, so the oldest one kept
// has index 2053, five past a multiple of 64.
INSTANTIATE_TEST_SUITE_P(Sizes, RingStretches,
                         testing::Values(RingCase{"few", 4096, 10, 800}, RingCase{"one_block", 4096, 64, 7},
                                         RingCase{"not_full", 8192, 5000, 640},
                                         RingCase{"wrapped", 8192, 8192 * 3 + 77, 800},
                                         RingCase{"wrapped_mid_block", 4096, 4096 + 4096 / 2 + 5, 333},
                                         RingCase{"more_columns_than_samples", 4096, 300, 1000}),
                         [](const testing::TestParamInfo<RingCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Ring, HoldsADayAt50MsInAtMost64MB)
{
    ReadingRing ring;
    // A poll every 50 ms makes 20 a second and 1,728,000 a day. Within 64 MB that leaves about 38
    // bytes for each, summaries included.
    EXPECT_GE(ring.capacity(), 24u * 3600u * 20u);
    EXPECT_LE(ring.memoryBytes(), 64u * 1024u * 1024u);
    // Filled past a day: the oldest go, the newest day stays.
    const std::size_t extra = 1000;
    // The values climb from 0 to 99.9 and start over every 1000 samples, so the day's extremes are
    // known whichever samples are dropped.
    for (std::size_t k = 0; k < ring.capacity() + extra; ++k)
        ring.add(sample(kStart + static_cast<std::int64_t>(k) * 50, static_cast<float>(k % 1000) / 10, 20));
    EXPECT_EQ(ring.size(), ring.capacity());
    // The first 1000 samples are overwritten, which puts the oldest one left 50,000 ms after the
    // start.
    EXPECT_EQ(ring.at(0).ms, kStart + static_cast<std::int64_t>(extra) * 50);
    EXPECT_EQ(ring.latest()->ms, kStart + static_cast<std::int64_t>(ring.capacity() + extra - 1) * 50);
    const Summary day = ring.summarize(Series::Moisture, 0, ring.size());
    EXPECT_EQ(day.count, ring.capacity());
    EXPECT_EQ(day.min, 0.0f);
    EXPECT_EQ(day.max, 99.9f);
}

TEST(Ring, TimeNeverGoesBack)
{
    ReadingRing ring(4096);
    ring.add(sample(kStart + 1000, 1, 1));
    ring.add(sample(kStart, 2, 2)); // the clock was set back
    // The late sample is kept but takes the time of the one before it, so times stay in order for
    // lowerBound.
    EXPECT_EQ(ring.at(1).ms, kStart + 1000);
    // Of two equal times the first is found, index 0; one millisecond later the answer is 2, the
    // size, meaning no such sample.
    EXPECT_EQ(ring.lowerBound(kStart + 1000), 0u);
    EXPECT_EQ(ring.lowerBound(kStart + 1001), 2u);
}

TEST(SpanStatistics, OfAKnownSequence)
{
    ReadingRing ring(4096);
    // Moisture 10, 20, 30, 40 a second apart, then a missed poll, then 5; temperature 1 .. 6.
    const float moisture[] = {10, 20, 30, 40};
    for (int k = 0; k < 4; ++k)
        ring.add(sample(kStart + k * 1000, moisture[k], static_cast<float>(k + 1)));
    ring.addMissed(kStart + 4000);
    ring.add(sample(kStart + 5000, 5, 6));

    struct Span
    {
        std::int64_t from, to;
        float min, max;
        double mean;
        std::uint32_t gaps;
    };
    const Span spans[] = {
        {kStart, kStart + 6000, 5, 40, 21, 1},         // everything
        {kStart + 1000, kStart + 3000, 20, 30, 25, 0}, // the middle two
        {kStart + 3000, kStart + 6000, 5, 40, 22.5, 1},
        {kStart + 5000, kStart + 5001, 5, 5, 5, 0},
    };
    // The start belongs to a span and the end does not: 1000 to 3000 holds 20 and 30 but not the
    // 40 at 3000. A missed poll adds to the gaps and not to the divisor, so the whole span
    // averages 105 / 5 = 21.
    for (const Span& span : spans) {
        const Summary m = ring.summarizeTimes(Series::Moisture, span.from, span.to);
        EXPECT_EQ(m.min, span.min);
        EXPECT_EQ(m.max, span.max);
        EXPECT_DOUBLE_EQ(*m.mean(), span.mean);
        EXPECT_EQ(m.gaps, span.gaps);
    }
    const Summary t = ring.summarizeTimes(Series::Temperature, kStart, kStart + 6000);
    EXPECT_EQ(t.min, 1);
    EXPECT_EQ(t.max, 6);
    EXPECT_DOUBLE_EQ(*t.mean(), (1 + 2 + 3 + 4 + 6) / 5.0);
    // The span ends just where the first sample lies, so it is empty and has no mean, rather than
    // a mean of zero.
    EXPECT_FALSE(ring.summarizeTimes(Series::Moisture, kStart - 5000, kStart).mean());
}

TEST(ColumnPaths, AMissedPollBreaksTheLine)
{
    ReadingRing ring(4096);
    for (int k = 0; k < 10; ++k) {
        if (k == 4)
            ring.addMissed(kStart + k * 1000);
        else
            ring.add(sample(kStart + k * 1000, static_cast<float>(k), static_cast<float>(k)));
    }
    // Ten columns of 1000 ms hold one poll each, so column 4 contains nothing but the gap.
    const auto columns = trend::reduceToColumns(ring, Series::Moisture, kStart, kStart + 10000, 10);
    const auto paths = trend::columnPaths(columns, kStart, kStart + 10000);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].size(), 4u); // 0 .. 3
    EXPECT_EQ(paths[1].size(), 5u); // 5 .. 9
    EXPECT_EQ(paths[1].front().value, 5);
    // A lone value is drawn at the middle of its column: column 5 runs from 5000 to 6000 ms, hence
    // 5500.
    EXPECT_DOUBLE_EQ(paths[1].front().ms, kStart + 5500.0);
}

TEST(ColumnPaths, PollsSparserThanColumnsMakeOneLine)
{
    ReadingRing ring(4096);
    // A poll a second over 100 columns of 100 ms: nine columns in ten hold nothing.
    for (int k = 0; k < 10; ++k)
        ring.add(sample(kStart + k * 1000, static_cast<float>(k % 3), 20));
    // A column without any poll differs from one with a missed poll: the line runs on across the
    // first and breaks at the second.
    const auto columns = trend::reduceToColumns(ring, Series::Moisture, kStart, kStart + 10000, 100);
    const auto paths = trend::columnPaths(columns, kStart, kStart + 10000);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].size(), 10u);
    // A missed poll in one of the empty stretches breaks it there.
    ring.addMissed(kStart + 10500);
    // A reading after the gap is needed, or there would be no second line to count. The gap falls
    // in column 105, between the readings in columns 100 and 110.
    ring.add(sample(kStart + 11000, 1, 20));
    const auto later = trend::reduceToColumns(ring, Series::Moisture, kStart, kStart + 12000, 120);
    EXPECT_EQ(trend::columnPaths(later, kStart, kStart + 12000).size(), 2u);
}

TEST(ColumnPaths, ColumnsMadeAgainFromTheNewestEqualAFreshReduction)
{
    // A drawing keeps its columns up to the one of the newest sample and makes the rest again as
    // readings and unanswered polls come in; the result is the same as reducing afresh.
    ReadingRing ring(8192);
    fill(ring, 3000, 5);
    // The range is 300,000 ms, and the first fill covers half of it. Each round adds 10,000 ms, so
    // all five stay inside the range.
    const std::int64_t from = kStart, to = kStart + 6000 * 50;
    auto kept = trend::reduceToColumns(ring, Series::Moisture, from, to, 700);
    for (int round = 0; round < 5; ++round) {
        const std::int64_t newest = ring.latest()->ms;
        const std::size_t before = ring.size();
        for (int k = 0; k < 200; ++k) {
            const std::int64_t ms = newest + 50 * (k + 1);
            // At k = 0 this asks for a time 350 ms before the newest sample. Columns are remade
            // only from that sample's column on, so the kept ones stay right because the ring does
            // not let time go back.
            if (k % 37 == 0)
                ring.addMissed(ms - 400); // entered late, at the time it was sent
            else
                ring.add(sample(ms, static_cast<float>(k % 13), 1));
        }
        // The ring must still be growing: once it dropped old samples, the kept columns on the
        // left would no longer match a fresh reduction.
        ASSERT_GT(ring.size(), before);
        // Starts at the column of the newest sample from before this round, which may have been
        // only partly filled and so has to be made again.
        trend::reduceColumnsFrom(ring, Series::Moisture, from, to, kept,
                                 trend::columnAt(from, to, 700, newest));
        const auto fresh = trend::reduceToColumns(ring, Series::Moisture, from, to, 700);
        for (std::size_t c = 0; c < fresh.size(); ++c)
            expectSame(kept[c], fresh[c]);
    }
    // Times outside the range give -1 before it and the column count, 700, from its exclusive end
    // on, so neither is a valid index.
    EXPECT_EQ(trend::columnAt(from, to, 700, from - 1), -1);
    EXPECT_EQ(trend::columnAt(from, to, 700, from), 0);
    EXPECT_EQ(trend::columnAt(from, to, 700, to - 1), 699);
    EXPECT_EQ(trend::columnAt(from, to, 700, to), 700);
}

// The answer of station 2 to a poll of two registers from register 0.
QByteArray answer(std::uint16_t moisture, std::uint16_t temperature)
{
    // Station 2, function 3 and four data bytes; the registers follow with the high byte first.
    QByteArray bytes = QByteArray::fromHex("020304");
    bytes.append(static_cast<char>(moisture >> 8)).append(static_cast<char>(moisture & 0xFF));
    bytes.append(static_cast<char>(temperature >> 8)).append(static_cast<char>(temperature & 0xFF));
    // The length is passed because a plain string would end at its first zero byte.
    return bytes.append("\0\0", 2);
}

TEST(TrendRecorder, KeepsEveryReadingAndEveryUnansweredPoll)
{
    // Declared before the recorder that is built on it, so it is destroyed after it.
    measure::ReadingFeed feed;
    trend::TrendRecorder recorder(feed, 4096);
    const QDateTime t0 = QDateTime::fromMSecsSinceEpoch(kStart, Qt::UTC);
    // poll answered, poll unanswered, poll answered with one register (moisture only), poll
    // answered; the last poll is still waiting.
    feed.notePollSent(2);
    feed.publish(measure::decodeReading(answer(240, 185), QStringLiteral("0"), 2, t0));
    feed.notePollSent(2);
    // Sending again with no answer in between is what marks the previous poll as missed.
    feed.notePollSent(2);
    // Only two data bytes: 0x00BE is 190, or 19.0 for moisture, and temperature stays absent.
    feed.publish(measure::decodeReading(QByteArray::fromHex("02030200be0000"), QStringLiteral("0"), 2,
                                        t0.addMSecs(100)));
    feed.notePollSent(2);
    feed.publish(measure::decodeReading(answer(0xFFF6, 1203), QStringLiteral("0"), 2, t0.addMSecs(150)));
    feed.notePollSent(2);

    const ReadingRing& ring = recorder.ring();
    // Five polls were sent: three readings and one miss are stored, and the one still waiting is
    // not entered.
    ASSERT_EQ(ring.size(), 4u);
    EXPECT_TRUE(ring.at(0).has(Series::Moisture));
    EXPECT_FLOAT_EQ(ring.at(0).value[0], 24.0f);
    EXPECT_FLOAT_EQ(ring.at(0).value[1], 18.5f);
    EXPECT_EQ(ring.at(0).station, 2);
    EXPECT_EQ(ring.at(1).present, 0); // the unanswered poll
    EXPECT_FALSE(ring.at(2).has(Series::Temperature));
    EXPECT_FLOAT_EQ(ring.at(2).value[0], 19.0f);
    // Registers hold signed tenths: 0xFFF6 is -10 and so -1.0, while raw keeps the bits as
    // received.
    EXPECT_FLOAT_EQ(ring.at(3).value[0], -1.0f);
    EXPECT_EQ(ring.at(3).raw[0], 0xFFF6);
    EXPECT_FLOAT_EQ(ring.at(3).value[1], 120.3f);
}

} // namespace
