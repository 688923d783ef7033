// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration computations: segment coefficients of the moisture curve, and the PT100 slope
// and offset, down to the single-precision steps.

#include "core/calib/calib_math.h"
#include "core/numbers/number_rules.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using calib::Failure;
using calib::LineField;
using calib::LineValue;
using calib::PointValue;

// Why a field-level computation stopped, and what it concerns.
struct Stop
{
    // The default is success, so an empty Stop is kDone. The other members count just for the
    // failure noted beside them; the tests skip them otherwise.
    Failure failure = Failure::None;
    int point = 0; // moisture, BadNumber
    PointValue value = PointValue::Moisture;
    LineField field = LineField::LowResistance; // temperature, BadNumber
    LineValue overflowed = LineValue::Slope;    // temperature, Overflow
};
const Stop kDone{};
const Stop kZeroDivisor{Failure::ZeroDivisor};
// A segment's overflow carries no point; the number of coefficients before it shows where it
// happened.
const Stop kSegmentOverflow{Failure::Overflow};
// Aggregate initialisation goes by position, so the point, value and field are filled in with
// their defaults just to reach the last member.
const Stop kSlopeOverflow{Failure::Overflow, 0, PointValue::Moisture, LineField::LowResistance,
                          LineValue::Slope};
const Stop kOffsetOverflow{Failure::Overflow, 0, PointValue::Moisture, LineField::LowResistance,
                           LineValue::Offset};
Stop badPoint(int point, PointValue value)
{
    return Stop{Failure::BadNumber, point, value};
}
Stop badField(LineField field)
{
    return Stop{Failure::BadNumber, 0, PointValue::Moisture, field};
}

struct SegmentCase
{
    double moistureLow, moistureHigh, voltageLow, voltageHigh;
    const char* coefficient; // nullptr: none, for the failure given
    Failure failure = Failure::None;
};

class Segment : public testing::TestWithParam<SegmentCase>
{
};

// The coefficient is ten times the moisture step over the voltage step: 21.7 over 168 is
// 0.1291667, which gives 1.291667.
TEST_P(Segment, TenTimesTheSlopeInSinglePrecisionCappedAt65_5)
{
    const SegmentCase& c = GetParam();
    const calib::Segment segment =
        calib::segmentCoefficient(c.moistureLow, c.moistureHigh, c.voltageLow, c.voltageHigh);
    EXPECT_EQ(segment.failure, c.failure);
    if (c.coefficient) {
        // Compared as the text of a single-precision number, so the rounding of the steps shows:
        // ten times 53.4 over 62 is 8.6129032 and would read 8.612903, while the single-precision
        // steps give 8.612904.
        EXPECT_EQ(num::singleText(segment.coefficient), QString::fromUtf8(c.coefficient));
    }
}

// Near the top of the double range, about 1.8e308, so that a step from -kHuge to kHuge, 2e308,
// overflows.
constexpr double kHuge = 1e308;

// The overflow cases fail at different steps. 3.4e38 still fits single precision, but ten times it
// does not; 1e39 does not fit at all. Both would come out as 65.5 if the cap hid the overflow.
// Equal moisture gives 0, while equal voltage is a zero divisor.
INSTANTIATE_TEST_SUITE_P(
    Cases, Segment,
    testing::Values(SegmentCase{0, 21.7, 0, 168, "1.291667"}, // the design points, segment by segment
                    SegmentCase{21.7, 34.2, 168, 268, "1.25"}, SegmentCase{34.2, 40, 268, 322, "1.074074"},
                    SegmentCase{40, 93.4, 322, 384, "8.612904"},
                    SegmentCase{93.4, 100, 384, 394, "6.6"}, // 6.6000004 in single precision
                    SegmentCase{0, 100, 0, 10, "65.5"},      // 100 is capped
                    SegmentCase{0, 65.5, 0, 10, "65.5"},     // exactly the cap stays
                    SegmentCase{0, 65.4, 0, 10, "65.4"},
                    SegmentCase{0, 21.7, 100, 0, "-2.17"}, // falling voltage: no lower bound
                    SegmentCase{40, 40, 322, 384, "0"},    // equal moisture
                    SegmentCase{40, 40, 384, 322, "0"},    // no negative zero
                    SegmentCase{21.7, 34.2, 268, 268, nullptr, Failure::ZeroDivisor},
                    // A step that overflows gives no coefficient, never a saturated one.
                    SegmentCase{-kHuge, kHuge, 0, 1, nullptr, Failure::Overflow}, // the moisture step
                    SegmentCase{0, 1, -kHuge, kHuge, nullptr, Failure::Overflow}, // the voltage step
                    SegmentCase{kHuge, -kHuge, 0, 1e-300, nullptr, Failure::Overflow},
                    SegmentCase{0, 1e300, 0, 1e-10, nullptr, Failure::Overflow}, // the quotient
                    SegmentCase{0, 1e39, 0, 1, nullptr, Failure::Overflow},      // beyond single
                    SegmentCase{0, 3.4e38, 0, 1, nullptr, Failure::Overflow},    // ten times it
                    SegmentCase{0, 1, 0, kHuge, "0"})); // a quotient too small for single is 0

// The design texts of the twelve point fields.
std::array<QString, 6> designMoisture()
{
    return {QStringLiteral("0"),  QStringLiteral("21.7"), QStringLiteral("34.2"),
            QStringLiteral("40"), QStringLiteral("93.4"), QStringLiteral("100")};
}
// Shares its index with designMoisture(): the two texts at one index make a point. Neighbouring
// points bound a segment, so six points give five segments.
std::array<QString, 6> designVoltage()
{
    return {QStringLiteral("0"),   QStringLiteral("168"), QStringLiteral("268"),
            QStringLiteral("322"), QStringLiteral("384"), QStringLiteral("394")};
}

struct MoistureCase
{
    // Becomes part of the test's name, where GoogleTest needs it unique and made of letters,
    // digits and underscores.
    const char* name;
    int moisturePoint; // -1: unchanged
    const char* moistureText;
    int voltagePoint; // -1: unchanged
    const char* voltageText;
    QStringList coefficients;
    Stop stop; // kDone when all five are computed
};

class Moisture : public testing::TestWithParam<MoistureCase>
{
};

TEST_P(Moisture, ComputesSegmentBySegmentAndStopsAtTheFirstSegmentThatCannotBe)
{
    const MoistureCase& c = GetParam();
    auto moisture = designMoisture();
    auto voltage = designVoltage();
    if (c.moisturePoint >= 0)
        moisture[c.moisturePoint] = QString::fromUtf8(c.moistureText);
    if (c.voltagePoint >= 0)
        voltage[c.voltagePoint] = QString::fromUtf8(c.voltageText);
    const calib::MoistureOutcome outcome = calib::moistureCoefficients(moisture, voltage);
    // Coefficients computed before the stop are kept, so their number tells the failing segment
    // even where no point is named: two of them mean the third segment, between points 2 and 3.
    EXPECT_EQ(outcome.coefficients, c.coefficients);
    EXPECT_EQ(outcome.failure, c.stop.failure);
    if (c.stop.failure == Failure::BadNumber) {
        EXPECT_EQ(outcome.point, c.stop.point);
        EXPECT_EQ(outcome.field, c.stop.value);
    }
}

// A bad point 3 is met as the end of the third segment, so two coefficients come first; a bad
// point 0 leaves none. When both texts of point 3 are changed, the unreadable one is reported and
// not the zero step 268 - 268. In the overflow cases 1e308 over 168 is still a double, but far
// beyond single precision.
INSTANTIATE_TEST_SUITE_P(
    Cases, Moisture,
    testing::Values(
        MoistureCase{
            "DesignPoints", -1, "", -1, "", {"1.291667", "1.25", "1.074074", "8.612904", "6.6"}, kDone},
        MoistureCase{"EqualVoltagesAtPoints2And3", -1, "", 3, "268", {"1.291667", "1.25"}, kZeroDivisor},
        MoistureCase{"EqualVoltagesAtPoints0And1", -1, "", 1, "0", {}, kZeroDivisor},
        MoistureCase{
            "EmptyMoistureOfPoint3", 3, "", -1, "", {"1.291667", "1.25"}, badPoint(3, PointValue::Moisture)},
        MoistureCase{"LettersInMoistureOfPoint0", 0, "abc", -1, "", {}, badPoint(0, PointValue::Moisture)},
        MoistureCase{"LettersInVoltageOfPoint0", -1, "", 0, "x", {}, badPoint(0, PointValue::Voltage)},
        MoistureCase{"BlankVoltageOfPoint5",
                     -1,
                     "",
                     5,
                     " ",
                     {"1.291667", "1.25", "1.074074", "8.612904"},
                     badPoint(5, PointValue::Voltage)},
        MoistureCase{"OverflowInTheFirstSegment", 0, "-1e308", -1, "", {}, kSegmentOverflow},
        MoistureCase{"OverflowInTheLastSegment",
                     5,
                     "1e308",
                     -1,
                     "",
                     {"1.291667", "1.25", "1.074074", "8.612904"},
                     kSegmentOverflow},
        MoistureCase{"BadFieldBeforeZeroStep",
                     3,
                     "?",
                     3,
                     "268",
                     {"1.291667", "1.25"},
                     badPoint(3, PointValue::Moisture)}),
    [](const testing::TestParamInfo<MoistureCase>& info) { return std::string(info.param.name); });

struct TemperatureCase
{
    const char* name;
    const char *rl, *rb, *rh, *ra;
    const char* slope;  // "" when refused
    const char* offset; // "" when refused
    Stop stop;
};

class Temperature : public testing::TestWithParam<TemperatureCase>
{
};

// The slope is (rh - rl) / (ra - rb), given in millionths; the offset is rh - slope * ra, given in
// hundredths. For Of300, 19.4 / 100 = 0.194 gives 194000, and 119.4 - 0.194 * 600 = 3 gives 300.
TEST_P(Temperature, SlopeAndOffsetRegistersOrTheReasonNot)
{
    const TemperatureCase& c = GetParam();
    const calib::TemperatureOutcome outcome = calib::temperatureCalibration(
        QString::fromUtf8(c.rl), QString::fromUtf8(c.rb), QString::fromUtf8(c.rh), QString::fromUtf8(c.ra));
    // Both texts are compared on a refusal too: HighPointProductOverflows has a slope of 3 that
    // could be given, but its offset overflows, and neither text is filled.
    EXPECT_EQ(outcome.slopeText, QString::fromUtf8(c.slope));
    EXPECT_EQ(outcome.offsetText, QString::fromUtf8(c.offset));
    EXPECT_EQ(outcome.failure, c.stop.failure);
    if (c.stop.failure == Failure::BadNumber) {
        EXPECT_EQ(outcome.field, c.stop.field);
    }
    // Slope and offset share one failure kind, so this member tells them apart.
    if (c.stop.failure == Failure::Overflow) {
        EXPECT_EQ(outcome.overflowed, c.stop.overflowed);
    }
}

// A divisor below zero counts as ZeroDivisor too: 500 - 600 = -100 is refused just as 0 - 0 is. In
// SlopeRegisterOverflows the slope of 1e303 is a valid double, but a million times it is not. An
// offset of 5e36 fits single precision, while its hundredths, 5e38, do not. Of0_7Ohm has a slope
// of 0.2 that ends just below it, hence 199999 and not 200000.
INSTANTIATE_TEST_SUITE_P(
    Cases, Temperature,
    testing::Values(
        TemperatureCase{"DesignTexts", "100", "0", "119.4", "0", "", "", kZeroDivisor},
        TemperatureCase{"RaBelowRb", "100", "600", "119.4", "500", "", "", kZeroDivisor},
        TemperatureCase{"La500Of10000", "100", "0", "100.5", "1000", "500", "10000", kDone},
        TemperatureCase{"Of300", "100", "500", "119.4", "600", "194000", "300", kDone},
        // 0.7 ohm is 0.69999999 in single precision
        TemperatureCase{"Of0_7Ohm", "0.5", "-1", "0.7", "0", "199999", "69", kDone},
        TemperatureCase{"NegativeOffsetFloorsDown", "-1.234", "0", "1", "1", "2234000", "-124", kDone},
        TemperatureCase{"NegativeSlope", "100.5", "0", "100", "1000", "-500", "10050", kDone},
        TemperatureCase{"EmptyRl", "", "0", "119.4", "600", "", "", badField(LineField::LowResistance)},
        TemperatureCase{"LettersInRb", "100", "b", "119.4", "600", "", "", badField(LineField::LowRaw)},
        TemperatureCase{"LettersInRh", "100", "0", "RH", "600", "", "", badField(LineField::HighResistance)},
        // A step that overflows leaves both values as they were.
        TemperatureCase{"ResistanceStepOverflows", "-1e308", "0", "1e308", "1", "", "", kSlopeOverflow},
        TemperatureCase{"SlopeOverflows", "0", "0", "1e300", "1e-10", "", "", kSlopeOverflow},
        TemperatureCase{"SlopeRegisterOverflows", "0", "0", "1e303", "1", "", "", kSlopeOverflow},
        TemperatureCase{"HighPointProductOverflows", "0", "9.99e307", "3e305", "1e308", "", "",
                        kOffsetOverflow},
        TemperatureCase{"OffsetBeyondSingle", "1e300", "0", "1e300", "1", "", "", kOffsetOverflow},
        TemperatureCase{"OffsetRegisterBeyondSingle", "5e36", "0", "5e36", "1", "", "", kOffsetOverflow},
        TemperatureCase{"NegativeInfiniteDivisor", "0", "1e308", "1", "-1e308", "", "", kZeroDivisor},
        // a bad field is reported before the divisor is looked at
        TemperatureCase{"EmptyRaWithZeroStep", "100", "0", "119.4", "", "", "",
                        badField(LineField::HighRaw)}),
    [](const testing::TestParamInfo<TemperatureCase>& info) { return std::string(info.param.name); });

// The expected value is a whole number that a float holds exactly, so equality needs no tolerance.
struct OffsetCase
{
    double ohms;
    float expected;
};

class Offset : public testing::TestWithParam<OffsetCase>
{
};

// The value is taken to single precision, scaled by 100 and floored. 0.7 becomes 0.69999999 and
// then 69.999999, so the result is 69 and not 70; 86.88 gives 8687 in the same way. Flooring takes
// negative values away from zero: -123.4 becomes -124.
TEST_P(Offset, HundredthsOfTheSinglePrecisionOffsetFloored)
{
    EXPECT_EQ(calib::offsetRegister(GetParam().ohms), std::optional<float>(GetParam().expected));
}

TEST(OffsetLimits, NoneWhenSinglePrecisionCannotHoldIt)
{
    // Single precision ends at about 3.4e38, so 1e39 already fails on conversion, whatever its
    // sign.
    EXPECT_FALSE(calib::offsetRegister(1e39).has_value());
    EXPECT_FALSE(calib::offsetRegister(-1e39).has_value());
    EXPECT_FALSE(calib::offsetRegister(3.4e37).has_value()); // times 100
}

// 3.0 and 0.0 are exact in single precision and lose nothing to the floor, while -0.001 scales to
// -0.1 and so gives -1.
INSTANTIATE_TEST_SUITE_P(Cases, Offset,
                         testing::Values(OffsetCase{0.7, 69.0f}, OffsetCase{-1.234, -124.0f},
                                         OffsetCase{3.0, 300.0f}, OffsetCase{86.88, 8687.0f},
                                         OffsetCase{0.0, 0.0f}, OffsetCase{-0.001, -1.0f}));

} // namespace
