#include "calib/calib_math.h"

#include "app/number_rules.h"

#include <cmath>
#include <limits>

namespace calib {

namespace {

// Typed values near the limits of a double can overflow a step; the step then saturates, so the
// result is still a number (which the write's range check refuses) and never inf or NaN.
double saturated(double value)
{
    constexpr double top = std::numeric_limits<double>::max();
    if (std::isnan(value))
        return 0.0;
    return value > top ? top : value < -top ? -top : value;
}

float toSingleSaturated(double value)
{
    constexpr double top = std::numeric_limits<float>::max();
    return num::toSingle(value > top ? top : value < -top ? -top : value);
}

QString formatMessage(const QString& field)
{
    return QStringLiteral("你输入的") + field + QStringLiteral("格式有误!");
}

QString pointField(int point, const char* what)
{
    return QStringLiteral("第%1点").arg(point + 1) + QString::fromUtf8(what);
}

} // namespace

std::optional<float> segmentCoefficient(double moistureLow, double moistureHigh, double voltageLow,
                                        double voltageHigh)
{
    const double dM = saturated(moistureHigh - moistureLow);
    const double dV = saturated(voltageHigh - voltageLow);
    if (dV == 0.0)
        return std::nullopt;
    float c = toSingleSaturated(dM / dV);
    c = toSingleSaturated(static_cast<double>(c) * 10.0);
    if (c > kCoefficientCap)
        c = kCoefficientCap;
    return c;
}

float offsetRegister(double offsetOhms)
{
    const float offset = toSingleSaturated(offsetOhms);
    // The product is taken from the single-precision offset: 0.7 ohm is 0.69999999 there and
    // gives 69, not 70.
    return toSingleSaturated(std::floor(static_cast<double>(offset) * 100.0));
}

std::optional<SlopeOffset> slopeOffset(double rl, double rb, double rh, double ra)
{
    const double dR = saturated(rh - rl);
    const double dV = saturated(ra - rb);
    if (!(dV > 0.0))
        return std::nullopt;
    const double la = saturated(dR / dV);
    const double offset = saturated(rh - saturated(ra * la));
    return SlopeOffset{std::floor(saturated(la * 1000000.0)), offsetRegister(offset)};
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
                outcome.message = formatMessage(pointField(k, "水分值"));
                return outcome;
            }
        }
        for (int k : {i, i + 1}) {
            if (!voltage[k]) {
                outcome.message = formatMessage(pointField(k, "电压值"));
                return outcome;
            }
        }
        const auto c = segmentCoefficient(*moisture[i], *moisture[i + 1], *voltage[i], *voltage[i + 1]);
        if (!c) {
            outcome.message = QString::fromUtf8(kZeroDivisorMessage);
            return outcome;
        }
        outcome.coefficients << num::singleText(*c);
    }
    return outcome;
}

TemperatureOutcome temperatureCalibration(const QString& rlText, const QString& rbText, const QString& rhText,
                                          const QString& raText)
{
    TemperatureOutcome outcome;
    // All four fields are read before anything is written; the first bad one, in screen order,
    // is named.
    const struct
    {
        const QString& text;
        const char* name;
    } fields[] = {{rlText, "低温点电阻值"},
                  {rbText, "低温点电压参数值"},
                  {rhText, "高温点电阻值"},
                  {raText, "高温点电压参数值"}};
    std::array<double, 4> values{};
    for (int f = 0; f < 4; ++f) {
        const auto value = num::parseNumber(fields[f].text);
        if (!value) {
            outcome.message = formatMessage(QString::fromUtf8(fields[f].name));
            return outcome;
        }
        values[f] = *value;
    }
    const auto result = slopeOffset(values[0], values[1], values[2], values[3]);
    if (!result) {
        outcome.message = QString::fromUtf8(kZeroDivisorMessage);
        return outcome;
    }
    outcome.slopeText = num::integerText(result->slopeRegister);
    outcome.offsetText = num::integerText(static_cast<double>(result->offsetRegister));
    return outcome;
}

} // namespace calib
