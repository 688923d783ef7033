// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the station's YAML file strictly: every value checked for its kind and range, every
// unknown key refused, and every refusal carrying the place in the file (yaml-cpp's mark) so that
// the message names the file, line and column. The fronts' own sections read through the same
// helpers.

#include "station/config_fault.h"

#include <yaml-cpp/yaml.h>

#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <string>

namespace station {

// A refusal of the file at a place in it: its kind and details; the words come later, from the
// table of config_fault.
class ConfigError : public std::exception
{
public:
    ConfigError(const YAML::Mark& mark, ConfigProblem problem,
                std::initializer_list<std::string> details = {})
        : m_mark(mark), m_problem(problem)
    {
        for (const std::string& detail : details)
            m_details << QString::fromStdString(detail);
    }
    const char* what() const noexcept override { return "the station's file is refused"; }
    const YAML::Mark& mark() const { return m_mark; }
    ConfigProblem problem() const { return m_problem; }
    const QStringList& details() const { return m_details; }

private:
    YAML::Mark m_mark;
    ConfigProblem m_problem;
    QStringList m_details;
};

// Which map a key stands in, as a refusal names it: the file, a line, or the section of a key.
struct ConfigSection
{
    ConfigProblem word = ConfigProblem::WordKey; // WordTheFile, WordALine or WordKey
    std::string key;                             // for WordKey

    // The section in the words of the station's language.
    std::string words() const;
};

// A map's key and value, as a section's reader is handed them.
struct ConfigEntry
{
    std::string key;
    YAML::Node keyNode;
    YAML::Node value;
};

// Calls `read` for each key of the map `node` (the section `what`); a key twice is refused.
// `read` returns false for a key it does not know, which is then refused as unknown.
void forEachKey(const YAML::Node& node, const ConfigSection& what,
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
