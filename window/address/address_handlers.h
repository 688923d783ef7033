// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Device address: read the address of the sensor on the line, and change it.

namespace window {
struct HandlerContext;
} // namespace window

namespace window::addressing {

void registerDecoders(HandlerContext& ctx); // response modes 5 and 6
void onReadAddress(HandlerContext& ctx);    // "读地址"
void onChangeAddress(HandlerContext& ctx);  // "执行"

} // namespace window::addressing
