// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/config.h"

#include "bus/station_list.h"

#include <QFile>
#include <algorithm>
#include <set>

namespace station {

namespace {

// The lines and columns a person counts, from 1.
QString place(const QString& fileName, const YAML::Mark& mark)
{
    if (mark.is_null() || mark.line < 0)
        return fileName;
    return QStringLiteral("%1:%2:%3").arg(fileName).arg(mark.line + 1).arg(mark.column + 1);
}

// A topic level may hold neither the wildcards nor a level separator at its ends.
QString readTopic(const ConfigEntry& entry)
{
    const std::string text = readText(entry);
    if (text.find_first_of("+#") != std::string::npos || text.front() == '/' || text.back() == '/' ||
        text.find("//") != std::string::npos || text.size() > 200)
        throw ConfigError(entry.value.Mark(), "\"" + entry.key +
                                                  "\" must be a topic without + or #, empty levels or a / at "
                                                  "either end, not \"" +
                                                  text + "\"");
    return QString::fromStdString(text);
}

QString readPath(const ConfigEntry& entry)
{
    const std::string text = readText(entry);
    if (text.front() != '/')
        throw ConfigError(entry.value.Mark(),
                          "\"" + entry.key + "\" must be an absolute path, not \"" + text + "\"");
    return QString::fromStdString(text);
}

TlsConfig readTls(const ConfigEntry& section)
{
    TlsConfig tls;
    tls.enabled = true;
    if (section.value.IsScalar()) {
        // tls: false turns it off; tls: true uses the system's authorities.
        tls.enabled = readBool(section);
        return tls;
    }
    forEachKey(section.value, "tls", [&](const ConfigEntry& e) {
        if (e.key == "ca_file")
            tls.caFile = readPath(e);
        else if (e.key == "cert_file")
            tls.certFile = readPath(e);
        else if (e.key == "key_file")
            tls.keyFile = readPath(e);
        else
            return false;
        return true;
    });
    if (tls.certFile.isEmpty() != tls.keyFile.isEmpty())
        throw ConfigError(section.value.Mark(), "\"tls\" needs both cert_file and key_file, or neither");
    return tls;
}

MqttConfig readMqtt(const ConfigEntry& section)
{
    requireMap(section);
    MqttConfig mqtt;
    forEachKey(section.value, "mqtt", [&](const ConfigEntry& e) {
        if (e.key == "host")
            mqtt.host = QString::fromStdString(readText(e));
        else if (e.key == "port")
            mqtt.port = static_cast<std::uint16_t>(readInteger(e, 1, 65535));
        else if (e.key == "base_topic")
            mqtt.baseTopic = readTopic(e);
        else if (e.key == "discovery_prefix")
            mqtt.discoveryPrefix = readTopic(e);
        else if (e.key == "discovery")
            mqtt.discovery = readBool(e);
        else if (e.key == "client_id")
            mqtt.clientId = readName(e);
        else if (e.key == "username")
            mqtt.username = QString::fromStdString(readText(e));
        else if (e.key == "password")
            throw ConfigError(e.keyNode.Mark(),
                              "a password is not kept in this file: give password_file, a file "
                              "only the service's user may read");
        else if (e.key == "password_file")
            mqtt.passwordFile = readPath(e);
        else if (e.key == "tls")
            mqtt.tls = readTls(e);
        else if (e.key == "keepalive_s")
            mqtt.keepAliveS = static_cast<int>(readInteger(e, 5, 3600));
        else
            return false;
        return true;
    });
    if (!mqtt.passwordFile.isEmpty() && mqtt.username.isEmpty())
        throw ConfigError(section.value.Mark(), "\"password_file\" needs a username");
    return mqtt;
}

std::vector<std::uint8_t> readStations(const ConfigEntry& entry)
{
    QString text;
    if (entry.value.IsSequence()) {
        QStringList items;
        for (const auto& item : entry.value) {
            if (!item.IsScalar())
                throw ConfigError(item.Mark(), "each of \"stations\" must be a station or a range");
            items << QString::fromStdString(item.Scalar());
        }
        text = items.join(QLatin1Char(','));
    } else {
        text = QString::fromStdString(readText(entry));
    }
    const bus::StationList list = bus::parseStationList(text.remove(QLatin1Char(' ')));
    switch (list.kind) {
    case bus::StationList::Kind::Ok:
        return list.stations;
    case bus::StationList::Kind::NotAStation:
        throw ConfigError(entry.value.Mark(), "\"stations\": \"" + list.item.toStdString() +
                                                  "\" is neither a station (1 to 247) nor a range A-B");
    case bus::StationList::Kind::Downward:
        throw ConfigError(entry.value.Mark(),
                          "\"stations\": the range \"" + list.item.toStdString() + "\" runs downwards");
    case bus::StationList::Kind::Twice:
        throw ConfigError(entry.value.Mark(),
                          "\"stations\": station " + std::to_string(list.station) + " is listed twice");
    }
    return {};
}

LineConfig readLine(const YAML::Node& node)
{
    LineConfig line;
    line.line = node.Mark().line + 1;
    bool hasName = false;
    bool hasStations = false;
    forEachKey(node, "a line", [&](const ConfigEntry& e) {
        if (e.key == "name") {
            line.name = readName(e);
            hasName = true;
        } else if (e.key == "device") {
            line.device = readPath(e);
        } else if (e.key == "tcp") {
            readHostPort(e, line.tcpHost, line.tcpPort);
        } else if (e.key == "baud") {
            line.baud = static_cast<int>(readInteger(e, 1200, 4000000));
        } else if (e.key == "interval_ms") {
            line.intervalMs = static_cast<int>(readInteger(e, 0, 86400000));
        } else if (e.key == "stations") {
            line.stations = readStations(e);
            hasStations = true;
        } else if (e.key == "timeout_ms") {
            line.timeoutMs = static_cast<int>(readInteger(e, 10, 60000));
        } else if (e.key == "retries") {
            line.retries = static_cast<int>(readInteger(e, 0, 5));
        } else if (e.key == "offline_after") {
            line.offlineAfter = static_cast<int>(readInteger(e, 1, 1000));
        } else if (e.key == "offline_interval_ms") {
            line.offlineIntervalMs = static_cast<int>(readInteger(e, 0, 86400000));
        } else {
            return readLineFrontKey(e, line.fronts);
        }
        return true;
    });
    if (!hasName)
        throw ConfigError(node.Mark(), "a line needs a name");
    if (line.device.isEmpty() == line.tcpHost.isEmpty())
        throw ConfigError(node.Mark(), "line \"" + line.name.toStdString() +
                                           "\" needs either device (a serial device) or tcp (host:port)");
    if (!hasStations)
        throw ConfigError(node.Mark(), "line \"" + line.name.toStdString() + "\" needs stations, as \"1-8\"");
    return line;
}

StationConfig readStation(const YAML::Node& root)
{
    if (root.IsNull())
        throw ConfigError(root.Mark(), "the file is empty");
    StationConfig config;
    bool hasName = false;
    bool hasLines = false;
    std::set<QString> lineNames;
    std::set<QString> endpoints;
    forEachKey(root, "the file", [&](const ConfigEntry& e) {
        if (e.key == "name") {
            config.name = readName(e);
            hasName = true;
        } else if (e.key == "mqtt") {
            config.mqtt = readMqtt(e);
        } else if (e.key == "lines") {
            if (!e.value.IsSequence())
                throw ConfigError(e.value.Mark(), "\"lines\" must be a list of lines");
            hasLines = true;
            for (const auto& item : e.value) {
                LineConfig line = readLine(item);
                if (!lineNames.insert(line.name).second)
                    throw ConfigError(item.Mark(), "two lines are named \"" + line.name.toStdString() + "\"");
                const QString endpoint =
                    line.isTcp() ? QStringLiteral("%1:%2").arg(line.tcpHost).arg(line.tcpPort) : line.device;
                if (!endpoints.insert(endpoint).second)
                    throw ConfigError(item.Mark(), "two lines use " + endpoint.toStdString());
                config.lines.push_back(std::move(line));
            }
        } else if (e.key == "state_directory") {
            config.stateDirectory = readPath(e);
        } else if (e.key == "queue_max_mb") {
            config.queueMaxMb = readNumber(e, 0.01, 1024 * 1024);
        } else if (e.key == "offline_after") {
            config.offlineAfter = static_cast<int>(readInteger(e, 1, 1000));
        } else if (e.key == "stats_interval_s") {
            config.statsIntervalS = static_cast<int>(readInteger(e, 1, 86400));
        } else {
            return readStationFrontKey(e, config.fronts);
        }
        return true;
    });
    if (!hasName)
        throw ConfigError(root.Mark(), "the file needs a name for the station");
    if (!hasLines)
        throw ConfigError(root.Mark(), "the file needs lines");
    return config;
}

} // namespace

int LineConfig::effectiveOfflineIntervalMs() const
{
    if (offlineIntervalMs > 0)
        return offlineIntervalMs;
    return static_cast<int>(
        std::min<std::int64_t>(86400000, std::max<std::int64_t>(30000, 10LL * intervalMs)));
}

const LineConfig* StationConfig::findLine(const QString& lineName) const
{
    for (const LineConfig& line : lines)
        if (line.name == lineName)
            return &line;
    return nullptr;
}

ConfigOutcome parseConfig(const std::string& text, const QString& fileName)
{
    ConfigOutcome outcome;
    try {
        outcome.config = readStation(YAML::Load(text));
    } catch (const ConfigError& error) {
        outcome.error =
            place(fileName, error.mark()) + QStringLiteral(": ") + QString::fromStdString(error.what());
    } catch (const YAML::Exception& error) {
        outcome.error =
            place(fileName, error.mark) + QStringLiteral(": ") + QString::fromStdString(error.msg);
    }
    return outcome;
}

ConfigOutcome loadConfig(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ConfigOutcome outcome;
        outcome.error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return outcome;
    }
    // Far larger than any station's file; a runaway file is refused rather than read whole.
    constexpr qint64 kLargest = 4 * 1024 * 1024;
    const QByteArray bytes = file.read(kLargest + 1);
    if (bytes.size() > kLargest) {
        ConfigOutcome outcome;
        outcome.error = QStringLiteral("%1: larger than 4 MiB").arg(path);
        return outcome;
    }
    return parseConfig(bytes.toStdString(), path);
}

} // namespace station
