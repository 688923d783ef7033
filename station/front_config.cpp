// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/front_config.h"

#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace station {

namespace {

// Turns the fronts' sections of the YAML file into settings, throwing ConfigError at the first
// value that does not fit. The caller offers one key at a time; a false return means the key
// belongs to someone else and nothing was touched. Each section is walked by forEachKey, whose
// callback refuses unknown keys the same way, and since keys may come in any order, what must be
// present is checked after the walk. A section reaches the caller's structure once it has passed
// whole, so a refusal leaves that structure as it was.
constexpr int kMostClients = 256;

// A listener's address: a numeric address, so that what it listens on is what the file says.
void readListen(const ConfigEntry& entry, QString& host, std::uint16_t& port)
{
    // The outputs are already written when the address test below throws, so callers must drop
    // them on an exception. A name is refused, not resolved: "localhost:1502" ends in
    // ListenNotAddress.
    readHostPort(entry, host, port);
    // Sized for IPv6, so it holds either family; the parsed value is not used, just the verdict.
    in6_addr address{};
    const QByteArray text = host.toLatin1();
    if (::inet_pton(AF_INET, text.constData(), &address) != 1 &&
        ::inet_pton(AF_INET6, text.constData(), &address) != 1)
        throw ConfigError(entry.value.Mark(), ConfigProblem::ListenNotAddress,
                          {entry.key, std::to_string(port)});
}

FrontSettings readFront(const ConfigEntry& section, FrontSettings::Protocol protocol)
{
    FrontSettings front;
    front.protocol = protocol;
    // Noted apart from the settings, because a default host or port would look the same as one
    // given in the file.
    bool hasListen = false;
    forEachKey(section.value, {ConfigProblem::WordKey, section.key}, [&](const ConfigEntry& e) {
        if (e.key == "listen") {
            readListen(e, front.host, front.port);
            hasListen = true;
        } else if (e.key == "max_clients") {
            // The range is checked before the cast, so narrowing to int loses nothing.
            front.maxClients = static_cast<int>(readInteger(e, 1, kMostClients));
        } else if (e.key == "writes") {
            front.writes = readBool(e);
        } else if (e.key == "allow") {
            front.allow = readAllowList(e);
        } else {
            return false;
        }
        return true;
    });
    if (!hasListen)
        throw ConfigError(section.value.Mark(), ConfigProblem::NeedsListen, {section.key});
    return front;
}

} // namespace

ClientAllow readAllowList(const ConfigEntry& entry)
{
    QStringList networks;
    if (entry.value.IsSequence()) {
        for (const YAML::Node& item : entry.value) {
            // A nested list or map is refused at its own mark. An empty text passes here and is
            // left to the parse below.
            if (!item.IsScalar())
                throw ConfigError(item.Mark(), ConfigProblem::AllowItem);
            networks << QString::fromStdString(item.Scalar());
        }
    } else {
        // A single network is treated as a list of one.
        networks << QString::fromStdString(readText(entry));
    }
    // The mark below points at the whole value, so the offending entry is carried in the details
    // to tell it from its neighbours.
    QString notNetwork;
    const std::optional<ClientAllow> allow = ClientAllow::parse(networks, notNetwork);
    if (!allow)
        throw ConfigError(entry.value.Mark(), ConfigProblem::AllowNotNetwork, {notNetwork.toStdString()});
    return *allow;
}

bool readLineFrontKey(const ConfigEntry& entry, LineFronts& fronts)
{
    if (entry.key == "modbus_tcp")
        fronts.modbusTcp = readFront(entry, FrontSettings::Protocol::ModbusTcp);
    else if (entry.key == "rtu_over_tcp")
        fronts.rtuOverTcp = readFront(entry, FrontSettings::Protocol::RtuOverTcp);
    else
        return false;
    return true;
}

InfluxSettings readInflux(const ConfigEntry& section)
{
    InfluxSettings influx;
    bool hasUrl = false;
    forEachKey(section.value, {ConfigProblem::WordKey, "influxdb"}, [&](const ConfigEntry& e) {
        if (e.key == "url") {
            const std::string text = readText(e);
            const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
            if (!url.isValid() ||
                (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) ||
                url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery())
                throw ConfigError(e.value.Mark(), ConfigProblem::InfluxUrl, {text});
            influx.url = url.toString();
            hasUrl = true;
        } else if (e.key == "database") {
            influx.database = readName(e);
        } else if (e.key == "username") {
            influx.username = QString::fromStdString(readText(e));
        } else if (e.key == "password_file") {
            influx.passwordFile = QString::fromStdString(readText(e));
        } else if (e.key == "batch") {
            influx.batch = static_cast<int>(readInteger(e, 1, 5000));
        } else {
            return false;
        }
        return true;
    });
    if (!hasUrl)
        throw ConfigError(section.value.Mark(), ConfigProblem::InfluxNeedsUrl);
    // Waits for the end of the walk because username may stand after password_file. A username
    // without a password file is accepted.
    if (!influx.passwordFile.isEmpty() && influx.username.isEmpty())
        throw ConfigError(section.value.Mark(), ConfigProblem::InfluxNeedsUsername);
    return influx;
}

bool readStationFrontKey(const ConfigEntry& entry, StationFronts& fronts)
{
    if (entry.key == "influxdb") {
        fronts.influxdb = readInflux(entry);
        return true;
    }
    if (entry.key != "metrics")
        return false;
    // Filled locally and handed over after the listen check, so a refused section never shows up
    // as enabled metrics.
    MetricsSettings metrics;
    bool hasListen = false;
    forEachKey(entry.value, {ConfigProblem::WordKey, "metrics"}, [&](const ConfigEntry& e) {
        if (e.key == "listen") {
            readListen(e, metrics.host, metrics.port);
            hasListen = true;
        } else if (e.key == "allow") {
            metrics.allow = readAllowList(e);
        } else {
            return false;
        }
        return true;
    });
    if (!hasListen)
        throw ConfigError(entry.value.Mark(), ConfigProblem::NeedsListen, {"metrics"});
    fronts.metrics = metrics;
    return true;
}

} // namespace station
