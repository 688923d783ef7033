// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which folder holds comm.set: for a tool installed under the system's folders, the user's own
// (root's too), read before the administrator's /etc/tr58h61/comm.set; for a build or a copy in a
// folder of its own, the executable's folder when the file is already there or the folder can be
// written; otherwise the user's own.

#include <QString>

namespace port {

// $XDG_CONFIG_HOME/tr58h61 (~/.config/tr58h61 by default); it may not exist yet.
QString userSettingsFolder();

// The folder of comm.set for an executable in `executableFolder`: where it is saved.
QString settingsFolderFor(const QString& executableFolder);

// /etc/tr58h61: comm.set for every user of an installed tool, written by an administrator.
QString systemSettingsFolder();

// Whether `executableFolder` is one of the system's program folders (/usr/bin and the like).
bool installedBySystem(const QString& executableFolder);

// The comm.set read at start-up for `settingsFolder`: the user's own, or while there is none, the
// administrator's.
QString settingsFileToRead(const QString& settingsFolder);

} // namespace port
