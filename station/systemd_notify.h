// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the service tells systemd (Type=notify): ready, reloading, stopping, and that its loop
// still turns (the watchdog). Nothing when not started by systemd.

#include <QString>
#include <cstdint>

namespace station {

void notifyReady(const QString& status);
void notifyReloading();
void notifyStopping();
void notifyStatus(const QString& status);
void notifyWatchdog();
// The watchdog's period as systemd set it (WatchdogSec), in microseconds; 0 when there is none.
std::uint64_t watchdogUs();

} // namespace station
