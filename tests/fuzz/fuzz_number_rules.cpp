// SPDX-License-Identifier: GPL-3.0-or-later
// The number rules over any text: parsing, the integer rules, bytes and the display patterns.

#include "core/numbers/number_rules.h"
#include "fuzz_input.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const QString text = fuzz::fieldText(data, 64);
    num::byteFromIntegerPart(text);
    num::byteFromRounded(text);
    num::integerPartOf(text);
    const auto parsed = num::parseNumber(text);
    fuzz::require(parsed.has_value() == num::isNumber(text));

    // The rules also get values no text gives: huge, tiny, negative zero.
    const double value = parsed ? *parsed : data.ConsumeFloatingPoint<double>();
    if (!std::isfinite(value))
        return 0;
    const double whole = num::integerPart(value);
    fuzz::require(std::floor(whole) == whole && whole <= value && value - whole <= 1.0); // 1.0 once rounded
    const double rounded = num::roundHalfEven(value);
    fuzz::require(std::floor(rounded) == rounded && std::fabs(rounded - value) <= 0.5);
    if (const auto byte = num::toByte(whole))
        fuzz::require(*byte == whole);
    for (auto pattern : {num::Pattern::OneDecimal, num::Pattern::TwoIntTwoDecimals, num::Pattern::TwoDecimals,
                         num::Pattern::ThreeDecimals}) {
        // Every shown value reads back as a number.
        fuzz::require(num::isNumber(num::format(value, pattern)));
    }
    fuzz::require(num::isNumber(num::integerText(whole)));
    const float single = num::toSingle(value);
    if (std::isfinite(single))
        fuzz::require(num::isNumber(num::singleText(single)));
    return 0;
}
