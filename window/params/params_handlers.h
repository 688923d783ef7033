// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sensor parameters: single read and write of each row, voltage reads, read-all.

struct HandlerContext;

namespace params {

void registerDecoders(HandlerContext& ctx);     // response modes 2 and 3
void onRead(HandlerContext& ctx, int row);      // cmdREAD(row)
void onReadVoltage(HandlerContext& ctx, int k); // cmdREADV(k)
void onWrite(HandlerContext& ctx, int row);     // cmdSet(row)
void onReadAll(HandlerContext& ctx);            // Command2

} // namespace params
