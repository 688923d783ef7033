// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which folder holds comm.set: the executable's own when the file is already there or the folder
// can be written (a portable copy keeps working, and an administrator can pin a port for
// everyone); otherwise the user's own, since an installed executable's folder is not theirs.

#include <QString>

// $XDG_CONFIG_HOME/tr58h61 (~/.config/tr58h61 by default); it may not exist yet.
QString userSettingsFolder();

// The folder of comm.set for an executable in `executableFolder`.
QString settingsFolderFor(const QString& executableFolder);
