// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/bus/recipe.h"

#include "core/bus/station_list.h"
#include "core/params/param_logic.h"
#include "core/params/register_map.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace bus {

namespace {

using Kind = RecipeOutcome::Kind;

// Turns recipe text into a checked Recipe, or into one refusal saying what was wrong and where.
// The checks run in a fixed order, from size, syntax and doubled keys through unknown fields to
// each known field, and the first failure ends the parse. A refusal carries no recipe, so a
// half-filled one never reaches the caller. Small helpers judge whole numbers, limits and keys and
// return an empty optional or list, and the parser gives that its meaning.
RecipeOutcome refused(Kind kind, const QString& detail = QString(), int reg = 0, int offset = 0)
{
    RecipeOutcome outcome;
    outcome.kind = kind;
    outcome.detail = detail;
    outcome.reg = reg;
    outcome.offset = offset;
    return outcome;
}

// The keys of `object` not among `known`.
QStringList unknownKeys(const QJsonObject& object, const QStringList& known)
{
    QStringList unknown;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!known.contains(it.key()))
            unknown << it.key();
    return unknown;
}

// A whole number in [low, high]; JSON numbers are doubles, so 9600.5 and 1e400 are refused.
std::optional<int> wholeNumber(const QJsonValue& value, int low, int high)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // The range is tested before the cast below, because converting a double that does not fit an
    // int is undefined.
    if (!std::isfinite(d) || d != std::floor(d) || d < low || d > high)
        return std::nullopt;
    return static_cast<int>(d);
}

// Takes exactly two finite numbers, low first. Equal ends pass, so [20, 20] allows a single value,
// while [30, 20] is refused.
std::optional<ReadingLimits> limits(const QJsonValue& value)
{
    const QJsonArray pair = value.toArray();
    if (!value.isArray() || pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble())
        return std::nullopt;
    const ReadingLimits l{pair[0].toDouble(), pair[1].toDouble()};
    if (!std::isfinite(l.low) || !std::isfinite(l.high) || l.low > l.high)
        return std::nullopt;
    return l;
}

// A key that one object of valid JSON holds twice (the JSON reader keeps the last silently), and
// the line of its second place; nothing when every object's keys are distinct.
std::optional<std::pair<QString, int>> keyTwice(const QByteArray& json)
{
    // One entry for each object or array still open; keys are compared only within their own
    // object, so the same key may appear again in a nested one.
    struct Level
    {
        bool object = false;
        QStringList keys;
    };
    std::vector<Level> levels;
    int line = 1;
    for (int i = 0; i < json.size(); ++i) {
        const char c = json[i];
        // Valid JSON has no raw line break inside a string, so counting outside strings misses
        // none.
        if (c == '\n') {
            ++line;
        } else if (c == '{' || c == '[') {
            // Arrays are pushed as well, so that closing brackets pair up and a string in an array
            // is not taken for a key.
            levels.push_back(Level{c == '{', {}});
        } else if (c == '}' || c == ']') {
            if (!levels.empty())
                levels.pop_back();
        } else if (c == '"') {
            // Skips to the closing quote so that braces and colons inside a string are not read as
            // structure. A backslash takes the next character with it, so an escaped quote does
            // not end the string.
            const int start = i;
            for (++i; i < json.size() && json[i] != '"'; ++i)
                if (json[i] == '\\')
                    ++i;
            int next = i + 1;
            while (next < json.size() && QChar::isSpace(static_cast<uchar>(json[next])))
                ++next;
            // Only a string directly inside an object and followed by a colon is a key; string
            // values are passed over here.
            if (levels.empty() || !levels.back().object || next >= json.size() || json[next] != ':')
                continue;
            // The key as the reader sees it, escapes decoded: "a" and "\u0061" are one key.
            const QByteArray token = json.mid(start, i - start + 1);
            const QString key = QJsonDocument::fromJson("[" + token + "]").array().at(0).toString();
            if (levels.back().keys.contains(key))
                return std::make_pair(key, line);
            levels.back().keys << key;
        }
    }
    return std::nullopt;
}

} // namespace

// The size is checked before the parser runs, and the scan for doubled keys comes after it because
// that scan relies on valid JSON. It reads the raw bytes, since the parsed document has already
// lost the earlier value.
RecipeOutcome parseRecipe(const QByteArray& json, bool (*supportsRate)(int rate))
{
    if (json.size() > kLargestRecipe)
        return refused(Kind::TooLarge);
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return refused(Kind::NotJson, parseError.errorString(), 0, parseError.offset);
    if (!document.isObject())
        return refused(Kind::NotAnObject);
    if (const auto twice = keyTwice(json))
        return refused(Kind::KeyTwice, twice->first, 0, twice->second);
    const QJsonObject root = document.object();
    const QStringList unknown =
        unknownKeys(root, {QStringLiteral("baud"), QStringLiteral("address"), QStringLiteral("parameters"),
                           QStringLiteral("verify"), QStringLiteral("record")});
    if (!unknown.isEmpty())
        return refused(Kind::UnknownFields, unknown.join(QStringLiteral(", ")));
    Recipe recipe;

    if (root.contains(QStringLiteral("baud"))) {
        // A null `supportsRate` accepts every whole number in the range. Without "baud" the recipe
        // keeps its default of 9600.
        const auto baud = wholeNumber(root.value(QStringLiteral("baud")), 1, 4000000);
        if (!baud || (supportsRate && !supportsRate(*baud)))
            return refused(Kind::BadBaud);
        recipe.baud = *baud;
    }

    const QJsonValue address = root.value(QStringLiteral("address"));
    if (address.isUndefined())
        return refused(Kind::NoAddress);
    // The JSON type picks the rule: a string for keeping the address, an object for the next free
    // one, a number for a fixed one. Exactly one of the three recipe fields is set.
    if (address.isString()) {
        if (address.toString() != QLatin1String(kKeepAddress))
            return refused(Kind::BadAddress);
        recipe.keepAddress = true;
    } else if (address.isObject()) {
        const QJsonObject rule = address.toObject();
        const auto from =
            wholeNumber(rule.value(QStringLiteral("next_free_from")), kLowestStation, kHighestStation);
        // The size test refuses extra keys beside "next_free_from"; a missing key gives an
        // undefined value, which leaves `from` empty.
        if (rule.size() != 1 || !from)
            return refused(Kind::BadAddress);
        recipe.nextFreeFrom = *from;
    } else {
        const auto fixed = wholeNumber(address, kLowestStation, kHighestStation);
        if (!fixed)
            return refused(Kind::BadAddress);
        recipe.address = *fixed;
    }

    if (root.contains(QStringLiteral("parameters"))) {
        const QJsonValue value = root.value(QStringLiteral("parameters"));
        if (!value.isObject())
            return refused(Kind::ParametersNoObject);
        const QJsonObject parameters = value.toObject();
        for (auto it = parameters.begin(); it != parameters.end(); ++it) {
            const QString key = it.key();
            bool ok = false;
            const int reg = key.toInt(&ok);
            // toInt alone would also take a sign, as in "+3", so the key must be digits only; `ok`
            // still catches a number too large for an int.
            const bool digits = !key.isEmpty() && std::all_of(key.begin(), key.end(), [](QChar c) {
                return c >= QLatin1Char('0') && c <= QLatin1Char('9');
            });
            if (!ok || !digits || !params::isRowRegister(reg))
                return refused(Kind::NotAParameter, key);
            if (!it.value().isString())
                return refused(Kind::ParameterNotText, QString(), reg);
            const QString text = it.value().toString();
            // The conversion is only tried here, to refuse the value early; the recipe keeps the
            // text.
            if (!params::registerValueToWrite(params::rowOfRegister(reg), text))
                return refused(Kind::ParameterRefused, text, reg);
            // "3" and "03" are different JSON keys but the same register, so the doubled-key scan
            // does not catch them.
            for (const RecipeParameter& earlier : recipe.parameters)
                if (earlier.reg == reg)
                    return refused(Kind::ParameterTwice, QString(), reg);
            recipe.parameters.push_back(RecipeParameter{reg, text});
        }
        // The object is walked in the order of its key strings, where "10" comes before "2";
        // sorting by number puts 2 first.
        std::sort(recipe.parameters.begin(), recipe.parameters.end(),
                  [](const RecipeParameter& a, const RecipeParameter& b) { return a.reg < b.reg; });
    }

    if (root.contains(QStringLiteral("verify"))) {
        const QJsonValue value = root.value(QStringLiteral("verify"));
        // A value of another type becomes an empty object with no unknown keys, so the isObject
        // test below is what refuses it.
        const QJsonObject verify = value.toObject();
        const QStringList unknownVerify =
            unknownKeys(verify, {QStringLiteral("moisture"), QStringLiteral("temperature")});
        if (!value.isObject() || !unknownVerify.isEmpty())
            return refused(Kind::BadVerify);
        for (const QString& key : {QStringLiteral("moisture"), QStringLiteral("temperature")}) {
            if (!verify.contains(key))
                continue;
            const auto l = limits(verify.value(key));
            if (!l)
                return refused(Kind::BadLimits, key);
            (key == QStringLiteral("moisture") ? recipe.moisture : recipe.temperature) = l;
        }
    }

    if (root.contains(QStringLiteral("record"))) {
        const QJsonValue value = root.value(QStringLiteral("record"));
        const QString path = value.toString();
        // An empty path is refused because an empty `recordPath` means no record; a null character
        // would end the name early in C file calls.
        if (!value.isString() || path.isEmpty() || path.contains(QChar(0)))
            return refused(Kind::BadRecord);
        recipe.recordPath = path;
    }
    RecipeOutcome outcome;
    outcome.recipe = recipe;
    return outcome;
}

} // namespace bus
