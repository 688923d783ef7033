// SPDX-License-Identifier: GPL-3.0-or-later
#include "lock_files.h"

#include "core/port/serial_device.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>

void removeLocksOf(qint64 pid)
{
    // QProcess gives 0 as the id of a program that is not running, so callers may pass it on
    // unchecked.
    if (pid <= 0)
        return;
    // Canonical paths in a set: a folder reached both directly and through a link is searched
    // once.
    QSet<QString> folders;
    for (const QString& path : port::lockFileCandidates(QStringLiteral("any")))
        folders << QFileInfo(QFileInfo(path).path()).canonicalFilePath(); // empty: no such folder
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        const QDir dir(folder);
        for (const QString& name : dir.entryList({QStringLiteral("LCK..*")}, QDir::Files | QDir::System)) {
            const QString path = dir.filePath(name);
            qint64 holder = 0;
            QString host, program;
            // The process id is read from inside the lock file; one that cannot be read or names
            // another process stays.
            if (QLockFile(path).getLockInfo(&holder, &host, &program) && holder == pid)
                QFile::remove(path);
        }
    }
}
