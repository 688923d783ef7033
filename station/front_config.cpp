// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/front_config.h"

namespace station {

bool readLineFrontKey(const ConfigEntry&, LineFronts&)
{
    return false;
}

bool readStationFrontKey(const ConfigEntry&, StationFronts&)
{
    return false;
}

} // namespace station
