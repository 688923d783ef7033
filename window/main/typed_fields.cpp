// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main/typed_fields.h"

#include "window/main/controls.h"

#include <QLineEdit>

namespace window {

// Copies the current text of four boxes, unparsed, into one ModbusFields in the order station,
// function, start, length.
modbus::ModbusFields typedModbusFields(const Controls& ui)
{
    return modbus::ModbusFields{ui.txtStationID->text(), ui.txtFunID->text(), ui.txtStartID->text(),
                                ui.txtDataLength->text()};
}

} // namespace window
