// SPDX-License-Identifier: GPL-3.0-or-later
#include "port/settings_location.h"

#include "port/settings_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString userSettingsFolder()
{
    // Not AppConfigLocation: that follows the application name, which stays "tr58h61-tool" so
    // that desktops match the window to its menu entry.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("tr58h61"));
}

QString settingsFolderFor(const QString& executableFolder)
{
    if (QFileInfo::exists(settingsPath(executableFolder)) || QFileInfo(executableFolder).isWritable())
        return executableFolder;
    const QString user = userSettingsFolder();
    // No home to keep it in: stay beside the executable, where a save names the file it failed on.
    return QDir::isAbsolutePath(user) ? user : executableFolder;
}
