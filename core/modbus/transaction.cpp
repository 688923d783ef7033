// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/modbus/transaction.h"

namespace modbus {

// Derives RTU line timings in whole microseconds; a rate of zero or less gives zero instead of a
// division by it.
std::chrono::microseconds wireTime(int bytes, int baud)
{
    if (baud <= 0)
        return std::chrono::microseconds(0);
    return std::chrono::microseconds(static_cast<long long>(bytes) * 10 * 1000000 / baud);
}

std::chrono::microseconds frameSilence(int baud)
{
    if (baud <= 0)
        return std::chrono::microseconds(0);
    if (baud > 19200)
        return std::chrono::microseconds(1750);
    // 35 bits, so 3645 us at 9600.
    return std::chrono::microseconds(35LL * 1000000 / baud);
}

} // namespace modbus
