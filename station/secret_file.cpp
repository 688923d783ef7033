// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/secret_file.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace station {

// Opens the file once and makes its checks on that descriptor, so the file that was checked is the
// one that is read, even if the path is replaced meanwhile. A symbolic link as the last part of
// the path already fails at the open. `secret` changes only on success.
bool readSecretFile(const QString& path, QByteArray& secret, QString& error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = QStringLiteral("%1: not a regular file").arg(path);
        return false;
    }
    // The group may have access: mode 0640 passes, 0644 is refused.
    if (info.st_mode & (S_IROTH | S_IWOTH)) {
        ::close(fd);
        error = QStringLiteral("%1: others may read or change it (mode %2); the password stays unused until "
                               "`chmod o-rwx %1`")
                    .arg(path)
                    .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    // Takes at most 4096 bytes.
    secret = file.readLine(4096);
    // Only line ends go: "abc \r\n" gives "abc " with its space.
    while (secret.endsWith('\n') || secret.endsWith('\r'))
        secret.chop(1);
    return true;
}

} // namespace station
