// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the calibration assistant uses of the main window, handed to it by the wiring: the port it
// borrows, the timed polling it stops meanwhile, and the controls whose Modbus fields it asks with
// and whose register rows it fills with what it wrote.

namespace port {
class MSComm;
} // namespace port
class QTimer;
namespace window {
struct Controls;
} // namespace window

namespace window::assistant {

struct AssistantContext
{
    port::MSComm& comm;
    QTimer& polling;
    const window::Controls& ui; // ui.frmMain is the window the assistant opens over
};

} // namespace window::assistant
