// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The station's configuration file (/etc/tr58h61/station.yaml): its name, the broker, the lines
// and their stations, the queue and when a sensor counts as offline. Read strictly: an unknown key
// or a value out of range is refused with the file, line and column.

#include "station/config_fault.h"
#include "station/front_config.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace station {

inline constexpr const char* kDefaultConfigPath = "/etc/tr58h61/station.yaml";
inline constexpr const char* kDefaultStateDirectory = "/var/lib/tr58h61-station";

struct TlsConfig
{
    bool enabled = false;
    QString caFile;   // the broker's certificate is checked against these authorities
    QString certFile; // the station's own certificate, when the broker asks for one
    QString keyFile;
};

struct MqttConfig
{
    QString host = QStringLiteral("127.0.0.1");
    std::uint16_t port = 1883;
    QString baseTopic = QStringLiteral("tr58h61");
    QString discoveryPrefix = QStringLiteral("homeassistant");
    bool discovery = true;
    QString clientId; // empty: tr58h61-station-<name>
    QString username;
    QString passwordFile; // the password is read from this file, never written in the configuration
    TlsConfig tls;
    int keepAliveS = 30;
};

struct LineConfig
{
    QString name;
    QString device;  // a serial device, or empty for a TCP line
    QString tcpHost; // an RS-485 device server
    std::uint16_t tcpPort = 0;
    int baud = 9600;
    int intervalMs = 5000; // each station is polled this often
    std::vector<std::uint8_t> stations;
    int timeoutMs = 0; // 0: the engine's own, from the rate
    int retries = 1;
    std::optional<int> offlineAfter; // the station's number unless given
    int offlineIntervalMs = 0;       // an offline station is asked this often; 0: 10 intervals, at least 30 s
    int line = 0;                    // where it stands in the file, for messages
    LineFronts fronts;

    bool isTcp() const { return device.isEmpty(); }
    // A poll of an offline station is due this often.
    int effectiveOfflineIntervalMs() const;
};

struct StationConfig
{
    QString name;
    MqttConfig mqtt;
    std::vector<LineConfig> lines;
    QString stateDirectory; // empty: $STATE_DIRECTORY, else kDefaultStateDirectory
    double queueMaxMb = 64;
    int offlineAfter = 3; // missed polls in a row after which a sensor is offline
    int statsIntervalS = 60;
    StationFronts fronts;

    int offlineAfterFor(const LineConfig& line) const { return line.offlineAfter.value_or(offlineAfter); }
    const LineConfig* findLine(const QString& name) const;
};

struct ConfigOutcome
{
    std::optional<StationConfig> config;
    ConfigFault fault; // why not, when there is no config
    QString error;     // the fault in the station's language: "FILE:LINE:COLUMN: what is wrong"
};

// Parses the file's text; `fileName` is only for messages.
ConfigOutcome parseConfig(const std::string& text, const QString& fileName);
// Reads and parses the file.
ConfigOutcome loadConfig(const QString& path);

} // namespace station
