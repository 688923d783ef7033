// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four fields of "MODBUS设置" as the operator typed them, read in one place for every handler.

#include "core/modbus/modbus_fields.h"

namespace window {

struct Controls;

modbus::ModbusFields typedModbusFields(const Controls& ui);

} // namespace window
