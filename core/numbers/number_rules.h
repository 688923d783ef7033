// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The operator's number rules: what counts as a number in a field, how a number becomes an integer
// or a byte, and the fixed display patterns. Every handler converts field texts through here.

#include <QString>
#include <cstdint>
#include <optional>

namespace num {

// A decimal number with optional sign, fraction and exponent; spaces around it are allowed.
// Not a number: empty text, "nan", "inf", hexadecimal, "1,5", non-ASCII digits, or a value too
// large for a double.
std::optional<double> parseNumber(const QString& text);
bool isNumber(const QString& text);

// The integer part, rounding towards minus infinity (3.9 gives 3, -0.5 gives -1).
double integerPart(double value);

// Rounds to the nearest integer, a half going to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
double roundHalfEven(double value);

// A whole number that fits a frame byte (0 to 255), or nothing.
std::optional<std::uint8_t> toByte(double wholeNumber);

// The field's integer part as a frame byte; nothing when the text is no number or out of range.
std::optional<std::uint8_t> byteFromIntegerPart(const QString& text);
// The field's number rounded half to even as a frame byte; nothing when not possible.
std::optional<std::uint8_t> byteFromRounded(const QString& text);
// The field's integer part, when the text is a number.
std::optional<double> integerPartOf(const QString& text);

// Display patterns of measured and parameter values.
enum class Pattern
{
    OneDecimal,        // "#0.0"
    TwoIntTwoDecimals, // "#00.00"
    TwoDecimals,       // "#0.00"
    ThreeDecimals,     // "#0.000"
};
QString format(double value, Pattern pattern);

// Plain decimal digits of a whole number, with a leading minus sign when negative.
QString integerText(double wholeNumber);

// A time in microseconds as milliseconds with one decimal ("12.3"), "-" when there is none.
QString millisecondsText(std::optional<std::int64_t> microseconds);

// A result held in single precision.
float toSingle(double value);
// The general text of a single-precision value: at most seven significant digits, no trailing
// zeros, an exponent only for very large or very small values (1.25, 6.6, 1E+08).
QString singleText(float value);

} // namespace num
