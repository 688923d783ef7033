// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Calibration: the moisture-curve coefficients and the PT100 two-point slope and offset,
// computed into parameter fields; writing them is the rows' own write buttons.

namespace window {
struct HandlerContext;
} // namespace window

namespace window::calibration {

void onComputeCoefficients(HandlerContext& ctx);   // "计 算 系 数"
void onComputeSlopeAndOffset(HandlerContext& ctx); // "计算参数"
void onReset(HandlerContext& ctx);                 // "参数复位"
void onReadLow(HandlerContext& ctx);               // txtRead100: raw value into txtRB
void onReadHigh(HandlerContext& ctx);              // cmdRead0: raw value into txtRA

} // namespace window::calibration
