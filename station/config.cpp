// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/config.h"

#include "core/bus/station_list.h"

#include <QFile>
#include <algorithm>
#include <set>

namespace station {

namespace {

// The refusal at `mark`, in the lines and columns a person counts, from 1.
ConfigOutcome refused(const QString& fileName, const YAML::Mark& mark, ConfigProblem problem,
                      const QStringList& details)
{
    ConfigOutcome outcome;
    outcome.fault.problem = problem;
    outcome.fault.file = fileName;
    if (!mark.is_null() && mark.line >= 0) {
        outcome.fault.line = mark.line + 1;
        outcome.fault.column = mark.column + 1;
    }
    outcome.fault.details = details;
    outcome.error = configFaultText(outcome.fault);
    return outcome;
}

// A topic level may hold neither the wildcards nor a level separator at its ends.
QString readTopic(const ConfigEntry& entry)
{
    const std::string text = readText(entry);
    if (text.find_first_of("+#") != std::string::npos || text.front() == '/' || text.back() == '/' ||
        text.find("//") != std::string::npos || text.size() > 200)
        throw ConfigError(entry.value.Mark(), ConfigProblem::NotATopic, {entry.key, text});
    return QString::fromStdString(text);
}

QString readPath(const ConfigEntry& entry)
{
    const std::string text = readText(entry);
    if (text.front() != '/')
        throw ConfigError(entry.value.Mark(), ConfigProblem::NotAbsolutePath, {entry.key, text});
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
    forEachKey(section.value, {ConfigProblem::WordKey, "tls"}, [&](const ConfigEntry& e) {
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
        throw ConfigError(section.value.Mark(), ConfigProblem::TlsNeedsCertAndKey);
    return tls;
}

MqttConfig readMqtt(const ConfigEntry& section)
{
    requireMap(section);
    MqttConfig mqtt;
    forEachKey(section.value, {ConfigProblem::WordKey, "mqtt"}, [&](const ConfigEntry& e) {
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
            throw ConfigError(e.keyNode.Mark(), ConfigProblem::PasswordInFile);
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
        throw ConfigError(section.value.Mark(), ConfigProblem::PasswordNeedsUsername);
    return mqtt;
}

std::vector<std::uint8_t> readStations(const ConfigEntry& entry)
{
    QString text;
    if (entry.value.IsSequence()) {
        QStringList items;
        for (const auto& item : entry.value) {
            if (!item.IsScalar())
                throw ConfigError(item.Mark(), ConfigProblem::StationItem);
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
        throw ConfigError(entry.value.Mark(), ConfigProblem::StationNotInList, {list.item.toStdString()});
    case bus::StationList::Kind::Downward:
        throw ConfigError(entry.value.Mark(), ConfigProblem::StationRangeDownward, {list.item.toStdString()});
    case bus::StationList::Kind::Twice:
        throw ConfigError(entry.value.Mark(), ConfigProblem::StationTwice, {std::to_string(list.station)});
    }
    return {};
}

LineConfig readLine(const YAML::Node& node)
{
    LineConfig line;
    line.line = node.Mark().line + 1;
    bool hasName = false;
    bool hasStations = false;
    forEachKey(node, {ConfigProblem::WordALine, {}}, [&](const ConfigEntry& e) {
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
        throw ConfigError(node.Mark(), ConfigProblem::LineNeedsName);
    if (line.device.isEmpty() == line.tcpHost.isEmpty())
        throw ConfigError(node.Mark(), ConfigProblem::LineNeedsDevice, {line.name.toStdString()});
    if (!hasStations)
        throw ConfigError(node.Mark(), ConfigProblem::LineNeedsStations, {line.name.toStdString()});
    return line;
}

StationConfig readStation(const YAML::Node& root)
{
    if (root.IsNull())
        throw ConfigError(root.Mark(), ConfigProblem::Empty);
    StationConfig config;
    bool hasName = false;
    bool hasLines = false;
    std::set<QString> lineNames;
    std::set<QString> endpoints;
    forEachKey(root, {ConfigProblem::WordTheFile, {}}, [&](const ConfigEntry& e) {
        if (e.key == "name") {
            config.name = readName(e);
            hasName = true;
        } else if (e.key == "mqtt") {
            config.mqtt = readMqtt(e);
        } else if (e.key == "lines") {
            if (!e.value.IsSequence())
                throw ConfigError(e.value.Mark(), ConfigProblem::LinesNotList);
            hasLines = true;
            for (const auto& item : e.value) {
                LineConfig line = readLine(item);
                if (!lineNames.insert(line.name).second)
                    throw ConfigError(item.Mark(), ConfigProblem::LineNameTwice, {line.name.toStdString()});
                const QString endpoint =
                    line.isTcp() ? QStringLiteral("%1:%2").arg(line.tcpHost).arg(line.tcpPort) : line.device;
                if (!endpoints.insert(endpoint).second)
                    throw ConfigError(item.Mark(), ConfigProblem::LineEndpointTwice,
                                      {endpoint.toStdString()});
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
        throw ConfigError(root.Mark(), ConfigProblem::NeedsName);
    if (!hasLines)
        throw ConfigError(root.Mark(), ConfigProblem::NeedsLines);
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
    try {
        ConfigOutcome outcome;
        outcome.config = readStation(YAML::Load(text));
        return outcome;
    } catch (const ConfigError& error) {
        return refused(fileName, error.mark(), error.problem(), error.details());
    } catch (const YAML::Exception& error) {
        // The YAML library's own words: it has no kinds to look up.
        return refused(fileName, error.mark, ConfigProblem::NotYaml, {QString::fromStdString(error.msg)});
    }
}

ConfigOutcome loadConfig(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(path, YAML::Mark::null_mark(), ConfigProblem::CannotOpen, {file.errorString()});
    // Far larger than any station's file; a runaway file is refused rather than read whole.
    constexpr qint64 kLargest = 4 * 1024 * 1024;
    const QByteArray bytes = file.read(kLargest + 1);
    if (bytes.size() > kLargest)
        return refused(path, YAML::Mark::null_mark(), ConfigProblem::TooLarge, {});
    return parseConfig(bytes.toStdString(), path);
}

} // namespace station
