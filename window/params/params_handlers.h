// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sensor parameters: single read and write of each row, voltage reads, read-all.

#include <cstdint>

namespace window {
struct HandlerContext;
} // namespace window

namespace window::parameters {

void registerDecoders(HandlerContext& ctx);     // response modes 2 and 3
void onRead(HandlerContext& ctx, int row);      // cmdREAD(row)
void onReadVoltage(HandlerContext& ctx, int k); // cmdREADV(k)
void onWrite(HandlerContext& ctx, int row);     // cmdSet(row)
void onReadAll(HandlerContext& ctx);            // Command2

// The one-register read behind every row's read and the reference reads: ReadTarget is set before
// the port check, so it changes even when nothing is sent.
void readOne(HandlerContext& ctx, std::int16_t target, int registerOffset);

} // namespace window::parameters
