// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The form variables the handlers share. All start at zero, empty or false.

#include <QString>
#include <cstdint>

namespace port {

struct FormVars
{
    std::int16_t CommNum = 0;  // serial port number, 1-based
    std::int16_t CommRate = 0; // baud rate
    bool PortReady = false;    // a port was selected or saved since a request last found it closed

    std::int16_t RecvMode = 0;  // which decoder handles the next answer
    std::int16_t ExpectLen = 0; // receive threshold of the current request
    QString CmdHex;             // echo of the last sent frame
    std::int32_t RecvCount = 0; // receive notifications since start or since polling started

    std::int16_t ReadTarget = 0; // which field the next single-register answer goes to
};

} // namespace port
