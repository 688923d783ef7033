// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/config_read.h"

#include "core/port/host_port.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>

namespace station {

namespace {

std::string words(ConfigProblem word, const QStringList& details = {})
{
    return configProblemText(word, details).toStdString();
}

std::string kindOf(const YAML::Node& node)
{
    switch (node.Type()) {
    case YAML::NodeType::Map:
        return words(ConfigProblem::WordAMap);
    case YAML::NodeType::Sequence:
        return words(ConfigProblem::WordAList);
    case YAML::NodeType::Null:
        return words(ConfigProblem::WordEmpty);
    default:
        return words(ConfigProblem::WordAValue);
    }
}

} // namespace

std::string ConfigSection::words() const
{
    if (word != ConfigProblem::WordKey)
        return station::words(word);
    return station::words(word, {QString::fromStdString(key)});
}

void forEachKey(const YAML::Node& node, const ConfigSection& what,
                const std::function<bool(const ConfigEntry& entry)>& read)
{
    if (!node.IsMap())
        throw ConfigError(node.Mark(), ConfigProblem::NotAMap, {what.words(), kindOf(node)});
    std::set<std::string> seen;
    for (const auto& pair : node) {
        if (!pair.first.IsScalar())
            throw ConfigError(pair.first.Mark(), ConfigProblem::KeyNotPlain, {what.words()});
        ConfigEntry entry{pair.first.Scalar(), pair.first, pair.second};
        if (!seen.insert(entry.key).second)
            throw ConfigError(pair.first.Mark(), ConfigProblem::KeyTwice, {entry.key, what.words()});
        if (!read(entry))
            throw ConfigError(pair.first.Mark(), ConfigProblem::UnknownKey, {entry.key, what.words()});
    }
}

std::string readText(const ConfigEntry& entry, bool allowEmpty)
{
    if (!entry.value.IsScalar() && !(allowEmpty && entry.value.IsNull()))
        throw ConfigError(entry.value.IsNull() ? entry.keyNode.Mark() : entry.value.Mark(),
                          ConfigProblem::NotAValue, {entry.key, kindOf(entry.value)});
    const std::string text = entry.value.IsNull() ? std::string() : entry.value.Scalar();
    if (text.empty() && !allowEmpty)
        throw ConfigError(entry.value.Mark(), ConfigProblem::EmptyValue, {entry.key});
    if (text.find('\0') != std::string::npos)
        throw ConfigError(entry.value.Mark(), ConfigProblem::HoldsNul, {entry.key});
    return text;
}

std::int64_t readInteger(const ConfigEntry& entry, std::int64_t low, std::int64_t high)
{
    const std::string text = readText(entry);
    const auto refuse = [&] {
        throw ConfigError(entry.value.Mark(), ConfigProblem::NotWholeNumber,
                          {entry.key, std::to_string(low), std::to_string(high), text});
    };
    std::size_t start = text[0] == '-' ? 1 : 0;
    if (start == text.size() || text.size() > 19)
        refuse();
    for (std::size_t k = start; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9')
            refuse();
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value < low || value > high)
        refuse();
    return value;
}

double readNumber(const ConfigEntry& entry, double low, double high)
{
    const std::string text = readText(entry);
    const auto refuse = [&] {
        throw ConfigError(
            entry.value.Mark(), ConfigProblem::NotNumber,
            {entry.key, QString::number(low).toStdString(), QString::number(high).toStdString(), text});
    };
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            refuse();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value) || value < low ||
        value > high)
        refuse();
    return value;
}

bool readBool(const ConfigEntry& entry)
{
    const std::string text = readText(entry);
    for (const char* yes : {"true", "yes", "on"})
        if (text == yes)
            return true;
    for (const char* no : {"false", "no", "off"})
        if (text == no)
            return false;
    throw ConfigError(entry.value.Mark(), ConfigProblem::NotTrueOrFalse, {entry.key, text});
}

QString readName(const ConfigEntry& entry)
{
    const std::string text = readText(entry);
    if (text.size() > 64)
        throw ConfigError(entry.value.Mark(), ConfigProblem::NameTooLong, {entry.key});
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_'))
            throw ConfigError(entry.value.Mark(), ConfigProblem::NotAName, {entry.key, text});
    return QString::fromStdString(text);
}

void readHostPort(const ConfigEntry& entry, QString& host, std::uint16_t& port)
{
    const std::string text = readText(entry);
    port::HostPortProblem problem = port::HostPortProblem::None;
    const std::optional<port::HostPort> read = port::parseHostPort(QString::fromStdString(text), &problem);
    const auto refuse = [&](ConfigProblem why) {
        throw ConfigError(entry.value.Mark(), why, {entry.key, text});
    };
    switch (problem) {
    case port::HostPortProblem::None:
        break;
    case port::HostPortProblem::Brackets:
        refuse(ConfigProblem::HostPortBrackets);
        break;
    case port::HostPortProblem::NoColon:
        refuse(ConfigProblem::HostPortOneColon);
        break;
    case port::HostPortProblem::NoHost:
        refuse(ConfigProblem::HostPortNoHost);
        break;
    case port::HostPortProblem::BadHost:
        refuse(ConfigProblem::HostPortBadHost);
        break;
    case port::HostPortProblem::Port:
        refuse(ConfigProblem::HostPortPort);
        break;
    }
    host = read->host;
    port = read->port;
}

void requireMap(const ConfigEntry& entry)
{
    if (!entry.value.IsMap())
        throw ConfigError(entry.value.IsNull() ? entry.keyNode.Mark() : entry.value.Mark(),
                          ConfigProblem::NotAMap,
                          {ConfigSection{ConfigProblem::WordKey, entry.key}.words(), kindOf(entry.value)});
}

} // namespace station
