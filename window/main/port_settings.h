// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up and the choice of serial port and baud rate, saved in comm.set.

#include "core/port/host_port.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

namespace port {
struct FormVars;
class MSComm;
} // namespace port

namespace window {

struct Controls;

struct PortContext
{
    const Controls& ui;
    port::FormVars& vars;
    port::MSComm& comm;
    QString settingsFolder;           // where comm.set lives (settingsFolderFor); created by a save
    QString lastReportedFailure = {}; // the open failure last told on standard error
    QDateTime lastAnswer = {};        // when the last answer came
    // While the device is gone: the read-outs' own colours, given back when it returns.
    std::array<QColor, 4> liveColours = {};
    bool readoutsGrey = false;
    // Where the USB adapters have their names, for the port a first start chooses.
    QString byIdFolder = QStringLiteral("/dev/serial/by-id");
    // Whether start-up tells standard error that no port is chosen; not where the caller chooses
    // one right after (--simulate).
    bool tellNoPortChosen = true;
    // An RTU-over-TCP line start-up opens instead of the saved serial port (--tcp, or the line
    // remembered from the last choice).
    std::optional<port::HostPort> startNetworkLine = {};
    bool useRememberedNetworkLine = true; // not where the caller chooses the line (--simulate)
};

// Runs once before the window is first shown: reads comm.set, configures the port and selects
// the saved port (which opens it through onPortChosen). Without comm.set the one USB adapter
// plugged in is chosen; with none or several, nothing is, and standard error says so.
void startUp(PortContext& ctx);

// An entry of the port list was chosen, by the operator or by code.
void onPortChosen(PortContext& ctx);

// Puts the network line in the port list in place of a COM entry (the list's last entry, after
// the COM ports) and opens it, as a choice of that entry would.
void chooseNetworkLine(PortContext& ctx, const port::HostPort& line);
// Back to the serial port: the network line leaves the list, and the COM port last chosen opens.
void chooseSerialPort(PortContext& ctx);
// The network line of an entry of the port list; nullopt for a COM entry.
std::optional<port::HostPort> networkLineOfEntry(const Controls& ui, int entry);

// "保存设置": re-opens the port with the chosen rate and writes comm.set.
void onSaveSettings(PortContext& ctx);

// Puts the reason the port did not open, in the language now loaded, where the operator looks:
// the failed entry's tooltip and the red lamp's.
void showPortTexts(PortContext& ctx);

// The device went away: the read-outs keep their last values in grey, their tooltip naming the
// time of the last answer.
void onPortLost(PortContext& ctx);
// The same device came back and the port opened on it again: as the operator's choice of the
// port in the list would, so timed polling that was running goes on.
void onPortReturned(PortContext& ctx);

// Called right after every attempt to open the port.
void OpenOnComm(port::MSComm& comm);

} // namespace window
