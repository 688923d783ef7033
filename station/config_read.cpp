// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/config_read.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>

namespace station {

namespace {

std::string kindOf(const YAML::Node& node)
{
    switch (node.Type()) {
    case YAML::NodeType::Map:
        return "a map";
    case YAML::NodeType::Sequence:
        return "a list";
    case YAML::NodeType::Null:
        return "empty";
    default:
        return "a value";
    }
}

} // namespace

void forEachKey(const YAML::Node& node, const std::string& what,
                const std::function<bool(const ConfigEntry& entry)>& read)
{
    if (!node.IsMap())
        throw ConfigError(node.Mark(), what + " must be a map of keys, not " + kindOf(node));
    std::set<std::string> seen;
    for (const auto& pair : node) {
        if (!pair.first.IsScalar())
            throw ConfigError(pair.first.Mark(), "a key of " + what + " must be a plain name");
        ConfigEntry entry{pair.first.Scalar(), pair.first, pair.second};
        if (!seen.insert(entry.key).second)
            throw ConfigError(pair.first.Mark(), "\"" + entry.key + "\" is given twice in " + what);
        if (!read(entry))
            throw ConfigError(pair.first.Mark(), "unknown key \"" + entry.key + "\" in " + what);
    }
}

std::string readText(const ConfigEntry& entry, bool allowEmpty)
{
    if (!entry.value.IsScalar() && !(allowEmpty && entry.value.IsNull()))
        throw ConfigError(entry.value.IsNull() ? entry.keyNode.Mark() : entry.value.Mark(),
                          "\"" + entry.key + "\" must be a value, not " + kindOf(entry.value));
    const std::string text = entry.value.IsNull() ? std::string() : entry.value.Scalar();
    if (text.empty() && !allowEmpty)
        throw ConfigError(entry.value.Mark(), "\"" + entry.key + "\" must not be empty");
    if (text.find('\0') != std::string::npos)
        throw ConfigError(entry.value.Mark(), "\"" + entry.key + "\" holds a NUL character");
    return text;
}

std::int64_t readInteger(const ConfigEntry& entry, std::int64_t low, std::int64_t high)
{
    const std::string text = readText(entry);
    const auto refuse = [&] {
        throw ConfigError(entry.value.Mark(), "\"" + entry.key + "\" must be a whole number from " +
                                                  std::to_string(low) + " to " + std::to_string(high) +
                                                  ", not \"" + text + "\"");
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
        throw ConfigError(entry.value.Mark(), "\"" + entry.key + "\" must be a number from " +
                                                  QString::number(low).toStdString() + " to " +
                                                  QString::number(high).toStdString() + ", not \"" + text +
                                                  "\"");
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
    throw ConfigError(entry.value.Mark(),
                      "\"" + entry.key + "\" must be true or false, not \"" + text + "\"");
}

QString readName(const ConfigEntry& entry)
{
    const std::string text = readText(entry);
    if (text.size() > 64)
        throw ConfigError(entry.value.Mark(), "\"" + entry.key + "\" is longer than 64 characters");
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_'))
            throw ConfigError(entry.value.Mark(), "\"" + entry.key +
                                                      "\" may hold only letters, digits, - and _, not \"" +
                                                      text + "\"");
    return QString::fromStdString(text);
}

void readHostPort(const ConfigEntry& entry, QString& host, std::uint16_t& port)
{
    const std::string text = readText(entry);
    const auto refuse = [&](const std::string& why) {
        throw ConfigError(entry.value.Mark(),
                          "\"" + entry.key + "\" must be host:port (" + why + "), not \"" + text + "\"");
    };
    std::string hostPart;
    std::string portPart;
    if (text[0] == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':')
            refuse("an IPv6 address in brackets");
        hostPart = text.substr(1, close - 1);
        portPart = text.substr(close + 2);
    } else {
        const std::size_t colon = text.rfind(':');
        if (colon == std::string::npos || text.find(':') != colon)
            refuse("one colon before the port");
        hostPart = text.substr(0, colon);
        portPart = text.substr(colon + 1);
    }
    if (hostPart.empty())
        refuse("no host");
    if (portPart.empty() || portPart.size() > 5 ||
        portPart.find_first_not_of("0123456789") != std::string::npos)
        refuse("the port a number from 1 to 65535");
    const long value = std::strtol(portPart.c_str(), nullptr, 10);
    if (value < 1 || value > 65535)
        refuse("the port a number from 1 to 65535");
    host = QString::fromStdString(hostPart);
    port = static_cast<std::uint16_t>(value);
}

void requireMap(const ConfigEntry& entry)
{
    if (!entry.value.IsMap())
        throw ConfigError(entry.value.IsNull() ? entry.keyNode.Mark() : entry.value.Mark(),
                          "\"" + entry.key + "\" must be a map of keys, not " + kindOf(entry.value));
}

} // namespace station
