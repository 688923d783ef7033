// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/port/settings_location.h"

#include "core/port/settings_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace port {

QString userSettingsFolder()
{
    // Not AppConfigLocation: that follows the application name, which stays "tr58h61-tool" so
    // that desktops match the window to its menu entry.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("tr58h61"));
}

QString systemSettingsFolder()
{
    return QStringLiteral("/etc/tr58h61");
}

bool installedBySystem(const QString& executableFolder)
{
    const QString folder = QFileInfo(executableFolder).canonicalFilePath();
    for (const char* system : {"/usr/bin", "/usr/sbin", "/bin", "/sbin", "/usr/games", "/usr/local/bin"})
        if (folder == QLatin1String(system))
            return true;
    return false;
}

QString settingsFolderFor(const QString& executableFolder)
{
    // Root may write /usr/bin, but a file there would belong to no package and override every user.
    if (installedBySystem(executableFolder))
        return userSettingsFolder();
    if (QFileInfo::exists(settingsPath(executableFolder)) || QFileInfo(executableFolder).isWritable())
        return executableFolder;
    const QString user = userSettingsFolder();
    // No home to keep it in: stay beside the executable, where a save names the file it failed on.
    return QDir::isAbsolutePath(user) ? user : executableFolder;
}

QString settingsFileToRead(const QString& settingsFolder)
{
    const QString own = settingsPath(settingsFolder);
    if (settingsFolder != userSettingsFolder() || QFileInfo::exists(own))
        return own;
    // No setting of the user's own yet: the administrator's for everyone, when there is one.
    return settingsPath(systemSettingsFolder());
}

} // namespace port
