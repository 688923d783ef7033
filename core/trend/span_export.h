// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The answered polls of a span as the log writes them: the command line's CSV poll format.

#include "core/trend/reading_ring.h"

#include <QString>
#include <cstdint>

namespace trend {

// The header and one line per answered poll of the times [fromMs, toMs), each with its newline.
QString spanCsv(const ReadingRing& ring, std::int64_t fromMs, std::int64_t toMs);

} // namespace trend
