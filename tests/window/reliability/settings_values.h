// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings the save loop writes, in turn: every port of the list with every rate of the list.

#include "core/port/settings_file.h"

#include <array>

namespace reliability {

inline constexpr std::array<std::int16_t, 4> kListedRates = {4800, 9600, 14400, 19200};

inline port::PortSetting writtenSetting(unsigned i)
{
    return port::PortSetting{static_cast<std::int16_t>(i % 16 + 1),
                             kListedRates[(i / 16) % kListedRates.size()]};
}

inline int rateIndex(std::int16_t rate)
{
    for (std::size_t k = 0; k < kListedRates.size(); ++k)
        if (kListedRates[k] == rate)
            return static_cast<int>(k);
    return -1;
}

} // namespace reliability
