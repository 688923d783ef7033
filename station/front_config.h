// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The configuration of what the station offers beside MQTT (the line shared over TCP, metrics, a
// time-series database): its sections of a line and of the whole file, read by the parser of the
// station's file through the functions below.

#include "station/config_read.h"

namespace station {

// A line's sections for the fronts.
struct LineFronts
{
};

// The file's top-level sections for the fronts.
struct StationFronts
{
};

// Reads a key of a line that belongs to a front into `fronts`; false when the key is no front's.
bool readLineFrontKey(const ConfigEntry& entry, LineFronts& fronts);
// Reads a top-level key that belongs to a front into `fronts`; false when the key is no front's.
bool readStationFrontKey(const ConfigEntry& entry, StationFronts& fronts);

} // namespace station
