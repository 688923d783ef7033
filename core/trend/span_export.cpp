// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/trend/span_export.h"

#include "core/logging/reading_log.h"
#include "core/logging/row_format.h"
#include "core/measure/poll_logic.h"

#include <QDateTime>

namespace trend {

QString spanCsv(const ReadingRing& ring, std::int64_t fromMs, std::int64_t toMs)
{
    QString out = logging::csvHeader() + QLatin1Char('\n');
    const std::size_t end = ring.lowerBound(toMs);
    for (std::size_t i = ring.lowerBound(fromMs); i < end; ++i) {
        const Sample& s = ring.at(i);
        if (s.present == 0)
            continue; // a poll without an answer has no line in a log either
        // The texts from the registers, as the read-outs showed them.
        const auto text = [&s](Series series) -> std::optional<QString> {
            const int k = static_cast<int>(series);
            return s.has(series) ? measure::channelText(k, s.raw[k]) : std::nullopt;
        };
        const auto cells = logging::pollCells(QDateTime::fromMSecsSinceEpoch(s.ms, Qt::UTC),
                                              s.station >= 0 ? std::optional<int>(s.station) : std::nullopt,
                                              text(Series::Moisture), text(Series::Temperature));
        out += logging::csvValues(cells) + QLatin1Char('\n');
    }
    return out;
}

} // namespace trend
