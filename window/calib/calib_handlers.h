// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Calibration: the moisture-curve coefficients and the PT100 two-point slope and offset,
// computed into parameter fields; writing them is the rows' own write buttons.

namespace window {
struct HandlerContext;
} // namespace window

namespace calib {

void onCalcute(window::HandlerContext& ctx);  // "计 算 系 数"
void onCatalute(window::HandlerContext& ctx); // "计算参数"
void onReset(window::HandlerContext& ctx);    // "参数复位"
void onReadLow(window::HandlerContext& ctx);  // txtRead100: raw value into txtRB
void onReadHigh(window::HandlerContext& ctx); // cmdRead0: raw value into txtRA

} // namespace calib
