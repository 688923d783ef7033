// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a subsystem's handlers work with: the controls, the form variables, the port, the
// request cycle and the feed of readings. Built once by the wiring and passed by reference.

namespace port {
struct FormVars;
class MSComm;
} // namespace port
namespace modbus {
class RequestCycle;
}
namespace measure {
class ReadingFeed;
}

namespace window {

struct Controls;

struct HandlerContext
{
    const Controls& ui;
    port::FormVars& vars;
    port::MSComm& comm;
    modbus::RequestCycle& cycle;
    measure::ReadingFeed& readings;
};

} // namespace window
