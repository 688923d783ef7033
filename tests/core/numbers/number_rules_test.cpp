// SPDX-License-Identifier: GPL-3.0-or-later
// The operator's number rules: what counts as a number, the two roundings, frame bytes and the
// display patterns.

#include "core/numbers/number_rules.h"
#include "programs.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <ostream>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace {

// value is compared only when isNumber is true; the 0 in the refused rows is a filler.
struct ParseCase
{
    const char* text;
    bool isNumber;
    double value;
};

class ParseNumber : public testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseNumber, AcceptsDecimalNumbersOnly)
{
    const ParseCase c = GetParam();
    const auto parsed = num::parseNumber(QString::fromUtf8(c.text));
    // This has to be an ASSERT: the dereference below is valid only if the parser really returned
    // a value.
    ASSERT_EQ(parsed.has_value(), c.isNumber) << c.text;
    EXPECT_EQ(num::isNumber(QString::fromUtf8(c.text)), c.isNumber) << c.text;
    if (c.isNumber) {
        EXPECT_DOUBLE_EQ(*parsed, c.value) << c.text;
    }
}

// Blanks around a number are accepted but not inside it, so "  42  " passes and "1 000" does not.
// The range is treated unevenly: 1e-400 underflows to 0 and still counts, while 1e400 overflows
// and is refused. Only ASCII digits count, although Unicode has many others.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseNumber,
    testing::Values(ParseCase{"0", true, 0}, ParseCase{"12", true, 12}, ParseCase{"-5", true, -5},
                    ParseCase{"+7", true, 7}, ParseCase{"1.5", true, 1.5}, ParseCase{".5", true, 0.5},
                    ParseCase{"5.", true, 5}, ParseCase{"1e3", true, 1000}, ParseCase{"2.5E-1", true, 0.25},
                    ParseCase{"-1e+2", true, -100}, ParseCase{"  42  ", true, 42},
                    ParseCase{"\t3\t", true, 3}, ParseCase{"1e-400", true, 0}, // tiny, but a number
                    ParseCase{"1.7976931348623157e308", true, 1.7976931348623157e308},
                    ParseCase{"", false, 0}, ParseCase{"   ", false, 0}, ParseCase{"-", false, 0},
                    ParseCase{".", false, 0}, ParseCase{"e5", false, 0}, ParseCase{"1e", false, 0},
                    ParseCase{"1e+", false, 0}, ParseCase{"nan", false, 0}, ParseCase{"NaN", false, 0},
                    ParseCase{"inf", false, 0}, ParseCase{"-Infinity", false, 0}, ParseCase{"0x1A", false, 0},
                    ParseCase{"&H1A", false, 0}, ParseCase{"1,5", false, 0}, ParseCase{"1 000", false, 0},
                    ParseCase{"12abc", false, 0}, ParseCase{"--1", false, 0}, ParseCase{"1.2.3", false, 0},
                    ParseCase{"1e400", false, 0}, ParseCase{"-1e400", false, 0},
                    ParseCase{"１２", false, 0}, // full-width digits
                    ParseCase{"٣", false, 0},    // Arabic-Indic digit
                    ParseCase{"五", false, 0}));

TEST(ParseNumber, HugeDigitStringIsTooLargeForADouble)
{
    // A one with 400 zeros is 1e400, beyond the largest double of about 1.8e308; with 300 zeros it
    // still fits. This reaches the limit through plain digits, without an exponent.
    EXPECT_FALSE(num::isNumber(QStringLiteral("1") + QString(400, QLatin1Char('0'))));
    EXPECT_TRUE(num::isNumber(QStringLiteral("1") + QString(300, QLatin1Char('0'))));
}

// A locale whose decimal separator is a comma: an installed one, or else one built for the test
// with localedef (Debian's `locales`) into `folder`, which then goes on the locale path.
std::string commaLocale(const QString& folder)
{
    // A successful setlocale also switches the process to that locale, so the caller gets the name
    // with the locale already active and has to restore the old one.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_NUMERIC, name))
            return name;
    }
    const QString built = QStringLiteral("de_DE.UTF-8");
    // The output name contains a slash, which makes localedef write a directory there instead of
    // adding to the system's locale archive. The -c option makes it write its output even when it
    // has warnings.
    const ProgramRun localedef =
        runProgram(QStringLiteral("localedef"),
                   {QStringLiteral("-c"), QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                    QStringLiteral("UTF-8"), folder + QLatin1Char('/') + built});
    // What counts is that the run finished and the locale exists on disk; the exit code is not
    // consulted.
    if (!localedef.finished || !QFileInfo::exists(folder + QLatin1Char('/') + built))
        return {};
    // glibc looks in LOCPATH when setlocale runs, so the variable must be set before the call
    // below. It stays set on return, and the test removes it.
    qputenv("LOCPATH", folder.toLocal8Bit());
    return std::setlocale(LC_NUMERIC, built.toLatin1().constData()) ? built.toStdString() : std::string();
}

TEST(ParseNumber, PointIsThePointWhateverTheLocale)
{
    // The application takes the user's locale; where the decimal separator is a comma, "1.5"
    // must still be one and a half.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // Holds the locale if one has to be built, and is deleted with its contents when the test
    // ends.
    QTemporaryDir folder;
    const std::string locale = commaLocale(folder.path());
    ASSERT_FALSE(locale.empty()) << "no decimal-comma locale, and localedef could not build de_DE";
    // Proves that the comma is really in force; without it the test could pass under a locale that
    // uses a point.
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",") << locale;
    const auto value = num::parseNumber(QStringLiteral("1.5"));
    const bool comma = num::isNumber(QStringLiteral("1,5"));
    // Both results are taken first and checked only after the old locale is back, so a failed
    // check on them cannot leave the comma locale active for later tests.
    std::setlocale(LC_NUMERIC, previous.c_str());
    qunsetenv("LOCPATH");
    ASSERT_TRUE(value.has_value());
    EXPECT_DOUBLE_EQ(*value, 1.5);
    EXPECT_FALSE(comma);
}

// One input with its two results: integerPart rounds down, halfEven goes to the nearest integer
// and takes the even one on a tie.
struct RoundCase
{
    double value;
    double integerPart;
    double halfEven;
};

class Rounding : public testing::TestWithParam<RoundCase>
{
};

// The two differ most visibly below zero: -2.5 goes down to -3 but ties to -2.
TEST_P(Rounding, IntegerPartIsTowardsMinusInfinityAndHalvesGoEven)
{
    const RoundCase c = GetParam();
    EXPECT_EQ(num::integerPart(c.value), c.integerPart) << c.value;
    // The comparison is by value, so a result of -0.0 for -0.5 would equal the expected 0.
    EXPECT_EQ(num::roundHalfEven(c.value), c.halfEven) << c.value;
}

// Ties appear next to near ties: 2.5 gives 2 while 2.5001 gives 3, and 60000.5 gives 60000 while
// 60000.6 gives 60001. Adding a half and rounding down would turn 2.5 into 3 and fail.
INSTANTIATE_TEST_SUITE_P(Table, Rounding,
                         testing::Values(RoundCase{3.9, 3, 4}, RoundCase{3.0, 3, 3}, RoundCase{-0.5, -1, 0},
                                         RoundCase{0.5, 0, 0}, RoundCase{1.5, 1, 2}, RoundCase{2.5, 2, 2},
                                         RoundCase{3.5, 3, 4}, RoundCase{-1.5, -2, -2},
                                         RoundCase{-2.5, -3, -2}, RoundCase{2.4999, 2, 2},
                                         RoundCase{2.5001, 2, 3}, RoundCase{50.4, 50, 50},
                                         RoundCase{60000.5, 60000, 60000}, RoundCase{60000.6, 60000, 60001},
                                         RoundCase{-5, -5, -5}));

// The expected values are int so that -1 can stand for no byte, outside the range 0 to 255.
struct ByteCase
{
    const char* text;
    int fromIntegerPart; // -1: cannot be formed
    int fromRounded;
};

class FrameByte : public testing::TestWithParam<ByteCase>
{
};

// The text is rounded first and checked against 0 to 255 afterwards, so the two functions can
// disagree on whether a byte exists at all.
TEST_P(FrameByte, ByteOnlyWhenItFits)
{
    const ByteCase c = GetParam();
    const auto a = num::byteFromIntegerPart(QString::fromUtf8(c.text));
    const auto b = num::byteFromRounded(QString::fromUtf8(c.text));
    // Converting to int lets a missing byte be compared as -1 and makes gtest print a number
    // instead of a character.
    EXPECT_EQ(a ? int(*a) : -1, c.fromIntegerPart) << c.text;
    EXPECT_EQ(b ? int(*b) : -1, c.fromRounded) << c.text;
}

// At the top, 255.5 has the integer part 255, but its tie goes to the even 256, which does not
// fit. At the bottom, -0.5 has the integer part -1 and is refused, while it rounds to 0 and is
// accepted. A valid number that is far too large, such as 1e300, is refused just like text.
INSTANTIATE_TEST_SUITE_P(Table, FrameByte,
                         testing::Values(ByteCase{"1", 1, 1}, ByteCase{"3.9", 3, 4}, ByteCase{"2.5", 2, 2},
                                         ByteCase{"255", 255, 255}, ByteCase{"255.4", 255, 255},
                                         ByteCase{"255.5", 255, -1}, ByteCase{"256", -1, -1},
                                         ByteCase{"300", -1, -1}, ByteCase{"-0.5", -1, 0},
                                         ByteCase{"-1", -1, -1}, ByteCase{"0", 0, 0},
                                         ByteCase{"1e300", -1, -1}, ByteCase{"abc", -1, -1},
                                         ByteCase{"", -1, -1}));

TEST(FrameByte, ToByteRejectsWhatIsNoByte)
{
    // Comparisons with NaN are false, so a range check written as "below 0 or above 255" would let
    // it through.
    EXPECT_FALSE(num::toByte(std::numeric_limits<double>::quiet_NaN()).has_value());
    EXPECT_FALSE(num::toByte(-1).has_value());
    EXPECT_FALSE(num::toByte(256).has_value());
    EXPECT_EQ(num::toByte(0).value(), 0);
    EXPECT_EQ(num::toByte(255).value(), 255);
}

// Parsing and rounding down in one step: blanks are dropped as in parseNumber, and -0.1 becomes
// -1, not 0. Text that is no number gives an empty result instead of 0.
TEST(IntegerPartOf, OnlyForNumbers)
{
    EXPECT_EQ(num::integerPartOf(QStringLiteral(" 7.9 ")).value(), 7);
    EXPECT_EQ(num::integerPartOf(QStringLiteral("-0.1")).value(), -1);
    EXPECT_FALSE(num::integerPartOf(QStringLiteral("x")).has_value());
}

// The text is the complete expected output, including padding zeros and sign.
struct FormatCase
{
    double value;
    num::Pattern pattern;
    const char* text;
};

class Format : public testing::TestWithParam<FormatCase>
{
};

TEST_P(Format, Patterns)
{
    const FormatCase c = GetParam();
    EXPECT_EQ(num::format(c.value, c.pattern), QString::fromUtf8(c.text)) << c.value;
}

using P = num::Pattern;
// The two integer digits are a minimum, not a limit: 5.3 becomes 05.30, but 123.45 keeps all
// three. The sign is not counted as a digit, so -0.5 becomes -00.50. Decimals are filled up with
// zeros, as in 1.250, and negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Table, Format,
    testing::Values(
        FormatCase{60.6, P::OneDecimal, "60.6"}, FormatCase{25, P::OneDecimal, "25.0"},
        FormatCase{-5, P::OneDecimal, "-5.0"}, FormatCase{0, P::OneDecimal, "0.0"},
        FormatCase{0.5, P::OneDecimal, "0.5"}, FormatCase{-0.1, P::OneDecimal, "-0.1"},
        FormatCase{6553.5, P::OneDecimal, "6553.5"}, FormatCase{-3276.7, P::OneDecimal, "-3276.7"},
        FormatCase{5.3, P::TwoIntTwoDecimals, "05.30"}, FormatCase{0, P::TwoIntTwoDecimals, "00.00"},
        FormatCase{-0.5, P::TwoIntTwoDecimals, "-00.50"}, FormatCase{123.45, P::TwoIntTwoDecimals, "123.45"},
        FormatCase{1.32, P::TwoDecimals, "1.32"}, FormatCase{0.05, P::TwoDecimals, "0.05"},
        FormatCase{-3.5, P::TwoDecimals, "-3.50"}, FormatCase{1.25, P::ThreeDecimals, "1.250"},
        FormatCase{-0.001, P::ThreeDecimals, "-0.001"}, FormatCase{12, P::ThreeDecimals, "12.000"},
        FormatCase{-0.0, P::OneDecimal, "0.0"}));

TEST(IntegerText, PlainDigits)
{
    EXPECT_EQ(num::integerText(0), QStringLiteral("0"));
    // Negative zero must not show a minus sign; a plain conversion of the double could print "-0".
    EXPECT_EQ(num::integerText(-0.0), QStringLiteral("0"));
    EXPECT_EQ(num::integerText(1250), QStringLiteral("1250"));
    EXPECT_EQ(num::integerText(-30), QStringLiteral("-30"));
    // One above the largest 16-bit value: the text is neither wrapped nor grouped with separators.
    EXPECT_EQ(num::integerText(65536), QStringLiteral("65536"));
}

// toSingle narrows to single precision before the text is made. The nearest single to 6.6 is about
// 6.5999999, so printing it with the digits of a double would show the error. Seven digits stay
// plain, as in 1234567, while 1e8 and 0.00001 switch to an exponent with a sign and two digits.
TEST(SingleText, GeneralForm)
{
    EXPECT_EQ(num::singleText(num::toSingle(1.25)), QStringLiteral("1.25"));
    EXPECT_EQ(num::singleText(num::toSingle(6.6)), QStringLiteral("6.6"));
    EXPECT_EQ(num::singleText(num::toSingle(1e8)), QStringLiteral("1E+08"));
    EXPECT_EQ(num::singleText(num::toSingle(0)), QStringLiteral("0"));
    EXPECT_EQ(num::singleText(num::toSingle(-2.5)), QStringLiteral("-2.5"));
    EXPECT_EQ(num::singleText(num::toSingle(1234567)), QStringLiteral("1234567"));
    EXPECT_EQ(num::singleText(num::toSingle(0.00001)), QStringLiteral("1E-05"));
}

} // namespace
