// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Live measurement: one poll of the measurement registers, and timed polling with its counters.

namespace window {
struct HandlerContext;
} // namespace window

namespace window::measuring {

void registerDecoders(HandlerContext& ctx); // response mode 1
void onDoOnce(HandlerContext& ctx);         // "单次"
void onStartPolling(HandlerContext& ctx);   // "循环"
void onStopPolling(HandlerContext& ctx);    // "停止"
void onTick(HandlerContext& ctx);           // Timer2

} // namespace window::measuring
