// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/calib/calib_texts.h"

#include "core/text/translated.h"

using calib::Failure;
using calib::LineField;
using calib::LineValue;
using calib::MoistureOutcome;
using calib::PointValue;
using calib::TemperatureOutcome;

namespace window::calibration {

namespace {

QString zeroDivisorText()
{
    return text::translated("Messages", "除数不能为零");
}

// `field` must arrive with its own number already filled in, because the one marker left here is
// the field's place: point 0 gives "第1点水分值", then "你输入的第1点水分值格式有误!".
QString formatText(const QString& field)
{
    return text::translated("Messages", "你输入的%1格式有误!").arg(field);
}

QString lineFieldName(LineField field)
{
    switch (field) {
    case LineField::LowResistance:
        return text::translated("Messages", "低温点电阻值");
    case LineField::LowRaw:
        return text::translated("Messages", "低温点电压参数值");
    case LineField::HighResistance:
        return text::translated("Messages", "高温点电阻值");
    case LineField::HighRaw:
        return text::translated("Messages", "高温点电压参数值");
    }
    // Reached only by a value outside the enumerators; with no default label, a compiler can warn
    // when a new enumerator has no case.
    return QString();
}

} // namespace

// The failing segment is taken from the number of coefficients the outcome holds, so this relies
// on the list ending where the computation stopped. With two held, an overflow names 缩放系数3 and
// points 3 and 4.
QString moistureText(const MoistureOutcome& outcome)
{
    // Segment i lies between points i and i + 1 and gives the coefficient "缩放系数<i + 1>".
    const int segment = static_cast<int>(outcome.coefficients.size());
    switch (outcome.failure) {
    case Failure::None:
        return QString();
    case Failure::BadNumber:
        return formatText((outcome.field == PointValue::Moisture
                               ? text::translated("Messages", "第%1点水分值")
                               : text::translated("Messages", "第%1点电压值"))
                              .arg(outcome.point + 1));
    case Failure::ZeroDivisor:
        return zeroDivisorText();
    case Failure::Overflow:
        return text::translated("Messages", "缩放系数%1计算溢出，请检查第%2点和第%3点的输入值")
            .arg(segment + 1)
            .arg(segment + 1)
            .arg(segment + 2);
    }
    return QString();
}

QString temperatureText(const TemperatureOutcome& outcome)
{
    // Each failure reads its own part of the outcome: `field` for BadNumber, `overflowed` for
    // Overflow, where anything but Slope gets the offset's text.
    switch (outcome.failure) {
    case Failure::None:
        return QString();
    case Failure::BadNumber:
        return formatText(lineFieldName(outcome.field));
    case Failure::ZeroDivisor:
        return zeroDivisorText();
    case Failure::Overflow:
        return outcome.overflowed == LineValue::Slope
                   ? text::translated("Messages", "斜率LA计算溢出，请检查低温点和高温点的输入值")
                   : text::translated("Messages", "偏移量OF计算溢出，请检查高温点的输入值");
    }
    return QString();
}

} // namespace window::calibration
