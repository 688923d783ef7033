// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Live measurement: one poll of the measurement registers, and timed polling with its counters.

namespace window {
struct HandlerContext;
} // namespace window

namespace measure {

void registerDecoders(window::HandlerContext& ctx); // response mode 1
void onDoOnce(window::HandlerContext& ctx);         // "单次"
void onStartPolling(window::HandlerContext& ctx);   // "循环"
void onStopPolling(window::HandlerContext& ctx);    // "停止"
void onTick(window::HandlerContext& ctx);           // Timer2

} // namespace measure
