// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The configuration of what the station offers beside MQTT (the line shared over TCP, metrics, a
// time-series database): its sections of a line and of the whole file, read by the parser of the
// station's file through the functions below. Every listener is off unless its section is given,
// on loopback unless its `listen` says otherwise, and serves only the networks of its `allow` list
// (the machine itself without one).

#include "station/config_read.h"
#include "station/influx_output.h"
#include "station/metrics_server.h"
#include "station/tcp_front.h"

#include <optional>

namespace station {

// A line's sections for the fronts:
//   modbus_tcp:   {listen: "127.0.0.1:1502", max_clients: 8, writes: false, allow: [...]}
//   rtu_over_tcp: {listen: "127.0.0.1:4001", ...the same keys}
struct LineFronts
{
    std::optional<FrontSettings> modbusTcp;
    std::optional<FrontSettings> rtuOverTcp;

    bool operator==(const LineFronts& o) const
    {
        return modbusTcp == o.modbusTcp && rtuOverTcp == o.rtuOverTcp;
    }
};

// The file's top-level sections for the fronts:
//   metrics: {listen: "127.0.0.1:9108", allow: [...]}
//   influxdb: {url: "http://127.0.0.1:8086", database: tr58h61, username: ..., password_file: ...}
struct StationFronts
{
    std::optional<MetricsSettings> metrics;
    std::optional<InfluxSettings> influxdb;
};

// Reads a key of a line that belongs to a front into `fronts`; false when the key is no front's.
bool readLineFrontKey(const ConfigEntry& entry, LineFronts& fronts);
// Reads a top-level key that belongs to a front into `fronts`; false when the key is no front's.
bool readStationFrontKey(const ConfigEntry& entry, StationFronts& fronts);

// An `allow` list: a network or a list of them.
ClientAllow readAllowList(const ConfigEntry& entry);

} // namespace station
