// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The benchmarks' command lines, one table each: a row names an option, its value (none for a
// flag) and what takes it, and the same rows make the usage line.

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Option
{
    const char* name;      // "--baud"
    const char* valueName; // "N", or nullptr for a flag
    // Takes the value (nullptr for a flag); false refuses it.
    std::function<bool(const char* value)> take;
};

// "[--baud N] [--callgrind] ...".
inline std::string usageOf(const std::vector<Option>& table)
{
    std::string line;
    for (const Option& o : table) {
        line += line.empty() ? "[" : " [";
        line += o.name;
        if (o.valueName)
            line += std::string(" ") + o.valueName;
        line += "]";
    }
    return line;
}

// Parses argv[first] on; false on an unknown option, a missing value or a value refused.
inline bool parseOptions(int argc, char** argv, int first, const std::vector<Option>& table)
{
    for (int i = first; i < argc; ++i) {
        const Option* found = nullptr;
        for (const Option& o : table)
            if (argv[i] == std::string(o.name))
                found = &o;
        if (!found)
            return false;
        const char* value = nullptr;
        if (found->valueName) {
            if (i + 1 >= argc)
                return false;
            value = argv[++i];
        }
        if (!found->take(value))
            return false;
    }
    return true;
}

// Setters for the common kinds of value.
inline std::function<bool(const char*)> intInto(int& target)
{
    return [&target](const char* v) {
        target = std::atoi(v);
        return true;
    };
}
inline std::function<bool(const char*)> doubleInto(double& target)
{
    return [&target](const char* v) {
        target = std::atof(v);
        return true;
    };
}
inline std::function<bool(const char*)> textInto(std::string& target)
{
    return [&target](const char* v) {
        target = v;
        return true;
    };
}
// "4800,9600": the whole numbers of a comma-separated list, in place of the defaults.
inline std::function<bool(const char*)> intListInto(std::vector<int>& target)
{
    return [&target](const char* v) {
        target.clear();
        for (std::string rest = v; !rest.empty();) {
            const std::size_t comma = rest.find(',');
            target.push_back(std::atoi(rest.substr(0, comma).c_str()));
            rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
        }
        return true;
    };
}
inline std::function<bool(const char*)> flagInto(bool& target)
{
    return [&target](const char*) {
        target = true;
        return true;
    };
}

} // namespace bench
