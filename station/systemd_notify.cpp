// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/systemd_notify.h"

#include <systemd/sd-daemon.h>

namespace station {

// Sends state strings to systemd through sd_notify, whose first argument of 0 keeps the notify
// socket in the environment for later calls.
void notifyReady(const QString& status)
{
    sd_notify(0, ("READY=1\nSTATUS=" + status.toUtf8()).constData());
}

void notifyReloading()
{
    sd_notify(0, "RELOADING=1");
}

void notifyStopping()
{
    sd_notify(0, "STOPPING=1");
}

void notifyStatus(const QString& status)
{
    sd_notify(0, ("STATUS=" + status.toUtf8()).constData());
}

void notifyWatchdog()
{
    sd_notify(0, "WATCHDOG=1");
}

std::uint64_t watchdogUs()
{
    uint64_t us = 0;
    // A negative result is an error, reported as 0 too.
    return sd_watchdog_enabled(0, &us) > 0 ? us : 0;
}

} // namespace station
