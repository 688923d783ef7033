// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/calib/calib_handlers.h"

#include "core/calib/calib_math.h"
#include "core/modbus/request_cycle.h"
#include "core/params/param_logic.h"
#include "core/port/form_vars.h"
#include "window/calib/calib_texts.h"
#include "window/main/controls.h"
#include "window/main/handler_context.h"
#include "window/main/message_box.h"
#include "window/params/params_handlers.h"

#include <QLineEdit>

using calib::Failure;
using calib::moistureCoefficients;
using calib::MoistureOutcome;
using calib::temperatureCalibration;
using calib::TemperatureOutcome;
using window::Controls;
using window::HandlerContext;
using window::showMessage;

namespace window::calibration {

namespace {

using params::kFirstCoefficientRow;
using params::kFirstPointMoistureRow;
using params::kFirstPointVoltageRow;
using params::kOffsetRow;
using params::kSlopeRow;

// The same one-register read as a parameter row's, of the raw PT100 value.
void readRawPt100(HandlerContext& ctx, std::int16_t target)
{
    // Both read buttons end here with the same register and differ only in the target they pass
    // on.
    parameters::readOne(ctx, target, params::kRawPt100Offset);
}

} // namespace

// Works on the texts in the parameter boxes: point k takes its moisture and voltage from the k-th
// row after each block's first row, and the coefficients go back into boxes of their own. Nothing
// is sent to the sensor here.
void onComputeCoefficients(HandlerContext& ctx)
{
    const Controls& ui = ctx.ui;
    std::array<QString, params::kPointCount> moisture;
    std::array<QString, params::kPointCount> voltage;
    for (int k = 0; k < params::kPointCount; ++k) {
        moisture[k] = ui.txtsetValue[kFirstPointMoistureRow + k]->text();
        voltage[k] = ui.txtsetValue[kFirstPointVoltageRow + k]->text();
    }
    const MoistureOutcome outcome = moistureCoefficients(moisture, voltage);
    // The segments computed before a stop keep their new values.
    for (int i = 0; i < outcome.coefficients.size(); ++i)
        ui.txtsetValue[kFirstCoefficientRow + i]->setText(outcome.coefficients[i]);
    // Shown after the boxes are filled, so the operator sees which coefficients were reached
    // before the stop.
    if (outcome.failure != Failure::None)
        showMessage(moistureText(outcome));
}

// Unlike the moisture coefficients this is all or nothing: on a failure both boxes keep their old
// texts, so a new slope is not left beside an old offset.
void onComputeSlopeAndOffset(HandlerContext& ctx)
{
    const Controls& ui = ctx.ui;
    const TemperatureOutcome outcome =
        temperatureCalibration(ui.txtRL->text(), ui.txtRB->text(), ui.TXTRH->text(), ui.txtRA->text());
    if (outcome.failure != Failure::None) {
        showMessage(temperatureText(outcome));
        return;
    }
    ui.txtsetValue[kSlopeRow]->setText(outcome.slopeText);
    ui.txtsetValue[kOffsetRow]->setText(outcome.offsetText);
}

// Puts the neutral pair, factor 1 and offset 0, into the two boxes; this handler itself writes
// nothing to the sensor.
void onReset(HandlerContext& ctx)
{
    // A slope register of 10000 is a coefficient of 1.
    ctx.ui.txtsetValue[kSlopeRow]->setText(QStringLiteral("10000"));
    ctx.ui.txtsetValue[kOffsetRow]->setText(QStringLiteral("0"));
}

// Asks for the raw value of the lower point, one of the four inputs onComputeSlopeAndOffset()
// works from.
void onReadLow(HandlerContext& ctx)
{
    readRawPt100(ctx, params::kTargetRB);
}

// The same request for the upper point, with its own target.
void onReadHigh(HandlerContext& ctx)
{
    readRawPt100(ctx, params::kTargetRA);
}

} // namespace window::calibration
