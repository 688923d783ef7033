// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's --fault KIND[=VALUE][:N] parser.

#include "fuzz_require.h"
#include "sim/fault.h"

#include <string>

using fuzz::require;

// Parses the whole input as one fault plan and, when the parser accepts it, checks that the plan's
// fields lie in range.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    sim::FaultPlan plan;
    std::string error;
    const bool ok = sim::parseFaultPlan(text, plan, error);
    require(ok == error.empty());
    if (ok) {
        require(plan.fault != sim::Fault::None);
        // The count is -1 or at least 1, so 0 and -2 would both stop the fuzzer.
        require(plan.count == -1 || plan.count >= 1);
        require(plan.exceptionCode >= 1);
        require(plan.wrongStation >= -1 && plan.wrongStation <= 255);
        require(plan.slowMillis >= 0 && plan.slowMillis <= 600000);
    }
    return 0;
}
