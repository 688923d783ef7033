// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads and spoils a terminal's line settings through termios2, which knows every rate (the
// classic termios has no code for 14400). Kept apart from <termios.h>, whose struct it clashes with.

namespace simtest {

struct LineSettings
{
    unsigned inputBaud = 0;
    unsigned outputBaud = 0;
    bool eightBits = false;
    bool parity = false;
    bool twoStopBits = false;
    bool rtsCts = false;
    bool xonXoff = false;   // software flow control either way
    bool canonical = false; // line editing, echo or signal characters
    bool outputProcessing = false;
};

// False when `fd` is no terminal.
bool readLineSettings(int fd, LineSettings& settings);
// Leaves the terminal as an earlier program might: 7 data bits, even parity, two stop bits,
// RTS/CTS and XON/XOFF, line editing with echo, at `baud`.
bool spoilLineSettings(int fd, unsigned baud);
// Sets only the rate, both ways, as a master switching rates does.
bool setLineRate(int fd, unsigned baud);

} // namespace simtest
