// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calibration computations as plain functions: the five segment coefficients of the moisture
// curve, and the slope and offset of the PT100 line, with the precision the sensor's firmware
// expects at every step, and the field-level versions that read texts and name a bad field.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace calib {

// The coefficients never exceed this, so a coefficient times 1000 fits a register.
inline constexpr float kCoefficientCap = 65.5f;

// Why a computation gave no result. The outcomes below carry it with what it concerns; each front
// end says it in its own words.
enum class Failure
{
    None,
    BadNumber,   // a field is not a number (the field-level computations only)
    ZeroDivisor, // the voltage step is zero (or, for the PT100 line, not positive)
    Overflow,    // a step is not finite: inputs near the limits of a double overflowed it
};

// Ten times the slope of one segment (moisture percent per raw unit), in single precision and
// capped at 65.5; no coefficient when the voltage step is exactly zero or a step overflows.
struct Segment
{
    float coefficient = 0;
    Failure failure = Failure::None;
};
Segment segmentCoefficient(double moistureLow, double moistureHigh, double voltageLow, double voltageHigh);

// The register values of the PT100 line through the low point (RL ohms at raw RB) and the high
// point (RH at RA): LA x 1000000 floored, in double precision, and OF x 100 floored, taken from
// the single-precision offset and held in single precision.
enum class LineValue
{
    Slope,
    Offset
};
struct SlopeOffset
{
    double slopeRegister = 0;
    float offsetRegister = 0;
    Failure failure = Failure::None;         // ZeroDivisor when RA - RB is not strictly positive
    LineValue overflowed = LineValue::Slope; // with Failure::Overflow: the first value that did
};
SlopeOffset slopeOffset(double rl, double rb, double rh, double ra);

// The register value of an offset in ohms: the single-precision offset times 100, floored;
// nothing when a step overflows.
std::optional<float> offsetRegister(double offsetOhms);

// The moisture computation over the six point fields (moisture texts of points 0 to 5 and their
// voltage texts): the coefficient texts of the segments computed, in order, and, when it stopped
// early, why. The segment it stopped at is the next one, coefficients.size(), between that point
// and the next.
enum class PointValue
{
    Moisture,
    Voltage
};
struct MoistureOutcome
{
    QStringList coefficients;
    Failure failure = Failure::None;
    int point = 0;                           // BadNumber: the point, 0 to 5, whose field is no number
    PointValue field = PointValue::Moisture; // BadNumber: which of its fields
};
MoistureOutcome moistureCoefficients(const std::array<QString, 6>& moistureTexts,
                                     const std::array<QString, 6>& voltageTexts);

// The four fields of the temperature computation, in screen order.
enum class LineField
{
    LowResistance,  // RL
    LowRaw,         // RB
    HighResistance, // RH
    HighRaw,        // RA
};
// The temperature computation over the four point fields: the two register texts, or why not.
struct TemperatureOutcome
{
    QString slopeText; // both set, or neither
    QString offsetText;
    Failure failure = Failure::None;
    LineField field = LineField::LowResistance; // BadNumber: the first field that is no number
    LineValue overflowed = LineValue::Slope;    // Overflow: the first value that did
};
TemperatureOutcome temperatureCalibration(const QString& rlText, const QString& rbText, const QString& rhText,
                                          const QString& raText);

} // namespace calib
