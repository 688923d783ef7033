// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line to the sensor: a serial port opened as the window opens COM<n> (8N1 at the chosen
// rate), or a TCP connection to an RS-485 device server carrying the same RTU frames.

#include "cli/cli_options.h"

#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>

namespace cli {

struct OpenedLine
{
    std::unique_ptr<QIODevice> device; // null when it could not be opened
    QString name;                      // "/dev/ttyUSB0", "COM1 (/dev/ttyUSB0)", "host:502"
    QString error;                     // why not, with the operating system's reason
    QString path;                      // the serial device opened; empty for TCP
};

// The device a --device argument names: "ttyUSB0" is /dev/ttyUSB0, "pty/x" is ./pty/x.
QString devicePath(const QString& typed);

// Opens the line; a TCP connection is given `connectTimeoutMs` to come up.
OpenedLine openLine(const LineChoice& choice, int baud, int connectTimeoutMs);

// Calls `lost` on the event thread when the device goes away (adapter pulled, pseudo-terminal
// closed, connection closed by the device server), for as long as `context` lives: a socket that
// closes as the program ends must not call into what has already gone.
// A serial device is watched at the path that was opened: QSerialPortInfo's location would walk
// every serial device of the machine, and knows no pseudo-terminal or symlink. With `returned`,
// the device is opened again when it comes back at that path, and `returned` called.
void watchForLoss(QIODevice& device, const QString& path, QObject* context,
                  std::function<void(const QString& reason)> lost, std::function<void()> returned = {});

} // namespace cli
