// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line the sensor answers on: a new pseudo-terminal, or an existing serial device. Either is
// set as the tool sets its port: 8 data bits, no parity, one stop bit, raw, no flow control.

#include <string>

namespace sim {

// A line opened for the sensor: the descriptor it reads and writes and the path a master opens;
// on failure fd is -1 and error says why.
struct OpenedLine
{
    int fd = -1;
    std::string path;
    std::string error;
};

// A new pseudo-terminal pair: fd is its master side, path the slave side a master opens.
OpenedLine openPseudoTerminal();
// The master side of a new pseudo-terminal pair (opened O_RDWR | O_NOCTTY | `flags`, granted and
// unlocked) whose slave name no lock file claims, the slave's path in `slavePath`; -1 with errno
// set when none can be had. A number is reused as soon as its pair is closed, and a program
// killed while it held the old pair leaves its lock file behind: a master that opens the name
// would meet a lock it may not break (another user's), or one whose pid now names another process.
// Such a lock of a process that is gone is removed where this user may; a name whose lock stays
// is passed over.
int openUnclaimedPseudoTerminal(int flags, std::string& slavePath);
// `path` itself; a terminal is set to 8N1 raw without flow control at `baud` (0: the rate it
// has). Any rate the driver accepts will do, 14400 included.
OpenedLine openSerialDevice(const std::string& path, int baud);
// The input rate `fd` is set to, which on a pseudo-terminal's master side is the rate its master
// set on the slave side; 0 when it cannot be read.
int lineRate(int fd);

} // namespace sim
