// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the station's YAML file strictly: every value checked for its kind and range, every
// unknown key refused, and every refusal carrying the place in the file (yaml-cpp's mark) so that
// the message names the file, line and column. The fronts' own sections read through the same
// helpers.

#include <yaml-cpp/yaml.h>

#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace station {

// A refusal of the file at a place in it.
class ConfigError : public std::runtime_error
{
public:
    ConfigError(const YAML::Mark& mark, const std::string& message)
        : std::runtime_error(message), m_mark(mark)
    {
    }
    const YAML::Mark& mark() const { return m_mark; }

private:
    YAML::Mark m_mark;
};

// A map's key and value, as a section's reader is handed them.
struct ConfigEntry
{
    std::string key;
    YAML::Node keyNode;
    YAML::Node value;
};

// Calls `read` for each key of the map `node` (named `what` in messages); a key twice is refused.
// `read` returns false for a key it does not know, which is then refused as unknown.
void forEachKey(const YAML::Node& node, const std::string& what,
                const std::function<bool(const ConfigEntry& entry)>& read);

// A scalar as text; refused when it is a map, a list or empty (unless `allowEmpty`).
std::string readText(const ConfigEntry& entry, bool allowEmpty = false);
// A decimal whole number within [low, high].
std::int64_t readInteger(const ConfigEntry& entry, std::int64_t low, std::int64_t high);
// A decimal number within [low, high].
double readNumber(const ConfigEntry& entry, double low, double high);
// true/false, yes/no, on/off.
bool readBool(const ConfigEntry& entry);
// A name that may stand in a topic, a file name and an identifier: letters, digits, '-' and '_'.
QString readName(const ConfigEntry& entry);
// host:port (an IPv6 address in brackets); the port 1 to 65535.
void readHostPort(const ConfigEntry& entry, QString& host, std::uint16_t& port);
// A map is required here.
void requireMap(const ConfigEntry& entry);

} // namespace station
