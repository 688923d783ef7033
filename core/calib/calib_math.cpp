// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calib/calib_math.h"

#include "core/numbers/number_rules.h"

#include <cmath>
#include <limits>

namespace calib {

namespace {

bool finite(double value)
{
    return std::isfinite(value);
}

// The value in single precision, or nothing when it does not fit there (a conversion out of
// range would not even be defined).
std::optional<float> single(double value)
{
    if (!finite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return num::toSingle(value);
}

} // namespace

Segment segmentCoefficient(double moistureLow, double moistureHigh, double voltageLow, double voltageHigh)
{
    const double dM = moistureHigh - moistureLow;
    const double dV = voltageHigh - voltageLow;
    if (dV == 0.0)
        return {0, Failure::ZeroDivisor};
    // A step that overflows has no true value to show: a saturated one would look plausible.
    const auto slope = single(dM / dV);
    const auto c = slope ? single(static_cast<double>(*slope) * 10.0) : std::nullopt;
    if (!finite(dM) || !finite(dV) || !c)
        return {0, Failure::Overflow};
    return {*c > kCoefficientCap ? kCoefficientCap : *c, Failure::None};
}

std::optional<float> offsetRegister(double offsetOhms)
{
    const auto offset = single(offsetOhms);
    if (!offset)
        return std::nullopt;
    // The product is taken from the single-precision offset: 0.7 ohm is 0.69999999 there and
    // gives 69, not 70.
    return single(std::floor(static_cast<double>(*offset) * 100.0));
}

SlopeOffset slopeOffset(double rl, double rb, double rh, double ra)
{
    SlopeOffset result;
    const double dR = rh - rl;
    const double dV = ra - rb;
    if (!(dV > 0.0)) {
        result.failure = Failure::ZeroDivisor;
        return result;
    }
    const double la = dR / dV;
    result.slopeRegister = std::floor(la * 1000000.0);
    if (!finite(dR) || !finite(dV) || !finite(la) || !finite(result.slopeRegister)) {
        result.failure = Failure::Overflow;
        result.overflowed = LineValue::Slope;
        return result;
    }
    const double raTimesLa = ra * la;
    const auto offset = finite(raTimesLa) ? offsetRegister(rh - raTimesLa) : std::nullopt;
    if (!offset) {
        result.failure = Failure::Overflow;
        result.overflowed = LineValue::Offset;
        return result;
    }
    result.offsetRegister = *offset;
    return result;
}

MoistureOutcome moistureCoefficients(const std::array<QString, 6>& moistureTexts,
                                     const std::array<QString, 6>& voltageTexts)
{
    MoistureOutcome outcome;
    std::array<std::optional<double>, 6> moisture;
    std::array<std::optional<double>, 6> voltage;
    for (int k = 0; k < 6; ++k) {
        moisture[k] = num::parseNumber(moistureTexts[k]);
        voltage[k] = num::parseNumber(voltageTexts[k]);
    }
    for (int i = 0; i < 5; ++i) {
        // The segment needs both points; the first bad field, top to bottom, is named.
        for (int k : {i, i + 1}) {
            if (!moisture[k]) {
                outcome.failure = Failure::BadNumber;
                outcome.point = k;
                outcome.field = PointValue::Moisture;
                return outcome;
            }
        }
        for (int k : {i, i + 1}) {
            if (!voltage[k]) {
                outcome.failure = Failure::BadNumber;
                outcome.point = k;
                outcome.field = PointValue::Voltage;
                return outcome;
            }
        }
        // Like a zero step, an overflow ends the computation: the segments before keep their new
        // coefficients, this one and those after keep their old texts.
        const Segment segment =
            segmentCoefficient(*moisture[i], *moisture[i + 1], *voltage[i], *voltage[i + 1]);
        if (segment.failure != Failure::None) {
            outcome.failure = segment.failure;
            return outcome;
        }
        outcome.coefficients << num::singleText(segment.coefficient);
    }
    return outcome;
}

TemperatureOutcome temperatureCalibration(const QString& rlText, const QString& rbText, const QString& rhText,
                                          const QString& raText)
{
    TemperatureOutcome outcome;
    // All four fields are read before anything is written; the first bad one, in screen order,
    // is named.
    const std::array<const QString*, 4> fields{&rlText, &rbText, &rhText, &raText};
    std::array<double, 4> values{};
    for (int f = 0; f < 4; ++f) {
        const auto value = num::parseNumber(*fields[f]);
        if (!value) {
            outcome.failure = Failure::BadNumber;
            outcome.field = static_cast<LineField>(f);
            return outcome;
        }
        values[f] = *value;
    }
    // Both values or neither: a new slope beside an old offset would be no calibration at all.
    const SlopeOffset result = slopeOffset(values[0], values[1], values[2], values[3]);
    if (result.failure != Failure::None) {
        outcome.failure = result.failure;
        outcome.overflowed = result.overflowed;
        return outcome;
    }
    outcome.slopeText = num::integerText(result.slopeRegister);
    outcome.offsetText = num::integerText(static_cast<double>(result.offsetRegister));
    return outcome;
}

} // namespace calib
