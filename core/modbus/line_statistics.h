// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the requests on a line ended, counted by one set of rules for every front end: answered,
// time-outs, bad CRCs, exception answers, answers from another station, echoes, and the response
// time's median and 99th percentile over the last answered requests.

#include "core/modbus/transaction.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace modbus {

struct LineCounters
{
    std::uint64_t requests = 0;
    std::uint64_t answered = 0;
    std::uint64_t timeouts = 0;
    std::uint64_t crcErrors = 0;
    std::uint64_t exceptions = 0;
    std::uint64_t foreignAnswers = 0;
    std::uint64_t echoes = 0;
    std::uint64_t malformed = 0;

    // One finished request; `responseUs` is its response time when answered (-1: not known).
    void add(const Transaction& transaction, std::int64_t responseUs);
    void add(const Transaction& transaction) { add(transaction, transaction.responseUs); }
    // Over the last kKeptTimes answered requests; nothing before the first.
    std::optional<std::int64_t> responseQuantileUs(double quantile) const;

    static constexpr std::size_t kKeptTimes = 1000;

private:
    std::vector<std::int64_t> m_times; // a ring of the last response times
    std::size_t m_next = 0;
};

} // namespace modbus
