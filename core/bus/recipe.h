// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recipe a production line commissions its sensors from: a JSON file naming the line rate,
// the address each sensor gets, the parameters written to it, the limits its first reading must
// lie in and the record file. Read strictly: a field it does not know, or a value of the wrong
// kind, refuses the whole recipe before any sensor is touched.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace bus {

struct RecipeParameter
{
    int reg = 0;  // a parameter register, 2..23
    QString text; // the value in the window's units, as the window's field takes it
};

struct ReadingLimits
{
    double low = 0.0;
    double high = 0.0;
};

struct Recipe
{
    int baud = 9600;
    int address = 0;                          // the address every sensor gets; 0 with nextFreeFrom
    int nextFreeFrom = 0;                     // the lowest free address from here; 0 with a fixed address
    bool keepAddress = false;                 // "keep": each sensor keeps the address it has
    std::vector<RecipeParameter> parameters;  // in register order
    std::optional<ReadingLimits> moisture;    // percent
    std::optional<ReadingLimits> temperature; // degrees Celsius
    QString recordPath;                       // empty when the recipe names none
};

struct RecipeOutcome
{
    enum class Kind
    {
        Ok,
        TooLarge,           // more than kLargestRecipe bytes
        NotJson,            // `detail` the parser's reason, `offset` where
        NotAnObject,        // the document is no JSON object
        KeyTwice,           // `detail` a key one object holds twice, `offset` the line of the second
        UnknownFields,      // `detail` the unknown keys, joined by ", "
        BadBaud,            // no rate the line can be set to
        NoAddress,          // "address" is missing
        BadAddress,         // neither 1..247, {"next_free_from": 1..247} nor "keep"
        ParametersNoObject, // "parameters" is no object
        NotAParameter,      // `detail` the key, which names no parameter register
        ParameterNotText,   // the value of register `reg` is no string
        ParameterRefused,   // `detail` the value, which register `reg` cannot be written
        ParameterTwice,     // register `reg` is named twice ("3" and "03")
        BadVerify,          // "verify" is no object of "moisture" and "temperature"
        BadLimits,          // `detail` the key whose limits are no [low, high]
        BadRecord,          // "record" is no path
    };
    Kind kind = Kind::Ok;
    std::optional<Recipe> recipe; // when Ok
    QString detail;
    int reg = 0;
    int offset = 0;
};

// The address of a recipe that leaves each sensor at its own: a sensor's setup copied onto its
// replacement.
inline constexpr char kKeepAddress[] = "keep";

// The largest recipe read: a recipe is a few lines.
inline constexpr int kLargestRecipe = 64 * 1024;

// `supportsRate` says whether the line can be set to a rate.
RecipeOutcome parseRecipe(const QByteArray& json, bool (*supportsRate)(int rate));

} // namespace bus
