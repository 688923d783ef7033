// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/numbers/number_rules.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace num {

namespace {

// Turns typed field text into doubles and frame bytes, and doubles into display text. On the way
// in, parseNumber trims the text, checks its shape and only then lets strtod convert it; the byte
// helpers round that result and hand it to toByte for the range check. Failure travels as an empty
// optional, so zero stays a valid value. Nothing is kept between calls, but parsing depends on the
// process's C locale for the decimal point.
bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Checks the shape [sign] digits [. digits] [e [sign] digits] with at least one mantissa digit.
bool hasNumberShape(const QString& s)
{
    int i = 0;
    const int n = s.size();
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        ++i;
    int mantissaDigits = 0;
    while (i < n && isDigit(s[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < n && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigit(s[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    // Digits on both sides of the point count together, so "5." and ".5" pass while "." and "+"
    // fail.
    if (mantissaDigits == 0)
        return false;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
            ++i;
        int exponentDigits = 0;
        while (i < n && isDigit(s[i])) {
            ++i;
            ++exponentDigits;
        }
        // Without this "1e" would pass, and strtod would stop before the e and return 1.
        if (exponentDigits == 0)
            return false;
    }
    // Whatever fits no part stops the cursor early: the comma in "1,5" leaves i at 1 with n at 3.
    return i == n;
}

} // namespace

std::optional<double> parseNumber(const QString& text)
{
    int begin = 0;
    int end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    const QString body = text.mid(begin, end - begin);
    if (!hasNumberShape(body))
        return std::nullopt;
    // The shape is plain ASCII, so the C conversion sees exactly what was checked. The conversion
    // reads the point of the process's locale (the application takes the user's), so the point
    // is handed over in that form: "1.5" stays 1.5 where a comma is the decimal separator.
    QByteArray ascii = body.toLatin1();
    const char* localePoint = std::localeconv()->decimal_point;
    if (localePoint && *localePoint && qstrcmp(localePoint, ".") != 0)
        ascii.replace('.', localePoint);
    const double value = std::strtod(ascii.constData(), nullptr);
    // An overflow such as "1e999" comes back from strtod as infinity and is refused here.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

bool isNumber(const QString& text)
{
    return parseNumber(text).has_value();
}

double integerPart(double value)
{
    return std::floor(value);
}

double roundHalfEven(double value)
{
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff < 0.5)
        return lower;
    if (diff > 0.5)
        return lower + 1.0;
    // An exact half: 2.5 has the even lower neighbour 2 and stays there, 3.5 has the odd 3 and
    // goes to 4.
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

std::optional<std::uint8_t> toByte(double wholeNumber)
{
    // Written as a negated range so that NaN, which fails every comparison, is refused too. It
    // must come before the cast, which is undefined for values out of range.
    if (!(wholeNumber >= 0.0 && wholeNumber <= 255.0))
        return std::nullopt;
    return static_cast<std::uint8_t>(wholeNumber);
}

std::optional<std::uint8_t> byteFromIntegerPart(const QString& text)
{
    const auto value = parseNumber(text);
    if (!value)
        return std::nullopt;
    // Rounding down comes before the range check, so "255.9" gives 255 and "-0.5" becomes -1 and
    // is refused.
    return toByte(integerPart(*value));
}

std::optional<std::uint8_t> byteFromRounded(const QString& text)
{
    const auto value = parseNumber(text);
    if (!value)
        return std::nullopt;
    // Here "-0.5" rounds to 0 and passes, while "255.5" rounds to 256 and is refused.
    return toByte(roundHalfEven(*value));
}

std::optional<double> integerPartOf(const QString& text)
{
    const auto value = parseNumber(text);
    if (!value)
        return std::nullopt;
    return integerPart(*value);
}

QString format(double value, Pattern pattern)
{
    int decimals = 1;
    int minIntegerDigits = 1;
    switch (pattern) {
    case Pattern::OneDecimal:
        decimals = 1;
        break;
    case Pattern::TwoIntTwoDecimals:
        decimals = 2;
        minIntegerDigits = 2;
        break;
    case Pattern::TwoDecimals:
        decimals = 2;
        break;
    case Pattern::ThreeDecimals:
        decimals = 3;
        break;
    }
    // The sign is left off until the end so that padding zeros go between it and the digits:
    // -3.456 as TwoIntTwoDecimals runs "3.46", "03.46", "-03.46".
    QString text = QString::number(std::fabs(value), 'f', decimals);
    const int point = text.indexOf(QLatin1Char('.'));
    const int integerDigits = point < 0 ? text.size() : point;
    if (integerDigits < minIntegerDigits)
        text.prepend(QString(minIntegerDigits - integerDigits, QLatin1Char('0')));
    // A value that rounds to zero is shown without a sign.
    const bool allZero = text.count(QLatin1Char('0')) + 1 == text.size();
    // Each pattern has decimals, so the point is the one character that is not a zero: -0.04 as
    // OneDecimal is "0.0", whose two zeros plus one equal its size of 3.
    if (value < 0 && !allZero)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString integerText(double wholeNumber)
{
    // Adding zero turns a negative zero into zero, which has no sign to show.
    return QString::number(wholeNumber + 0.0, 'f', 0);
}

float toSingle(double value)
{
    return static_cast<float>(value);
}

QString singleText(float value)
{
    // Negative zero compares equal as well, so it also loses its sign.
    if (value == 0.0f)
        return QStringLiteral("0");
    // Seven digits hide the tail that widening to double exposes: 6.6 in single precision is about
    // 6.5999999 and still shows as 6.6.
    QString text = QString::number(static_cast<double>(value), 'g', 7);
    const int e = text.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        // 1e+08 is written 1E+08, with at least two exponent digits.
        QString mantissa = text.left(e);
        QString exponent = text.mid(e + 1);
        const QChar sign = exponent.startsWith(QLatin1Char('-')) ? QLatin1Char('-') : QLatin1Char('+');
        if (exponent.startsWith(QLatin1Char('-')) || exponent.startsWith(QLatin1Char('+')))
            exponent.remove(0, 1);
        while (exponent.size() < 2)
            exponent.prepend(QLatin1Char('0'));
        text = mantissa + QLatin1Char('E') + sign + exponent;
    }
    return text;
}

QString millisecondsText(std::optional<std::int64_t> microseconds)
{
    // A time of zero is a value and shows as "0.0"; the dash appears only for an empty optional.
    return microseconds ? QString::number(static_cast<double>(*microseconds) / 1000.0, 'f', 1)
                        : QStringLiteral("-");
}

} // namespace num
