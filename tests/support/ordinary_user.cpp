// SPDX-License-Identifier: GPL-3.0-or-later
#include "ordinary_user.h"

#include "lock_files.h"
#include "programs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Gives -1 when the program did not start or outlived its 30 seconds. `errors` is then left
// untouched, so it may still hold the text of an earlier attempt.
int runRoot(const QString& program, const QStringList& arguments, QString* errors = nullptr)
{
    ProgramOptions options;
    options.timeoutMs = 30000;
    const ProgramRun run = runProgram(program, arguments, options);
    if (!run.finished)
        return -1;
    if (errors)
        *errors = QString::fromLocal8Bit(run.err);
    return run.exitCode;
}

} // namespace

OrdinaryUser::OrdinaryUser(const QString& prefix)
{
    // The counter keeps names apart within one process: the second user of process 4321 with
    // prefix "t58field" is "t58field4321x2".
    static int made = 0;
    m_name = QStringLiteral("%1%2x%3").arg(prefix).arg(QCoreApplication::applicationPid()).arg(++made);
    if (::geteuid() != 0) {
        m_error = QStringLiteral("only root can make a user for the test");
        return;
    }
    // Other tests may be adding users at the same moment: the password file is then locked.
    QString errors;
    int status = -1;
    for (int attempt = 0; attempt < 20 && status != 0; ++attempt) {
        status = runRoot(QStringLiteral("useradd"),
                         {QStringLiteral("--no-create-home"), QStringLiteral("--no-user-group"),
                          QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"), m_name},
                         &errors);
        if (status != 0)
            QThread::msleep(100);
    }
    // useradd picks the ids, so they are looked up by name. The entry lies in storage that later
    // lookups reuse, hence the ids are copied out and the pointer is not kept.
    const passwd* entry = ::getpwnam(m_name.toLocal8Bit().constData());
    if (status != 0 || !entry) {
        m_error = QStringLiteral("useradd %1 failed: %2").arg(m_name, errors.trimmed());
        return;
    }
    // Setting this is what makes ok() true. Every earlier return leaves it at -1, which turns
    // give(), run() and the destructor into no-ops.
    m_uid = entry->pw_uid;
    m_gid = entry->pw_gid;
}

OrdinaryUser::~OrdinaryUser()
{
    if (!ok())
        return;
    // userdel can fail for a moment too, for example while the password file is locked, so it gets
    // the same 20 tries, 100 ms apart.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (runRoot(QStringLiteral("userdel"), {m_name}) == 0)
            return;
        QThread::msleep(100);
    }
}

// Changes only `path` itself: the contents of a folder keep their owner.
bool OrdinaryUser::give(const QString& path) const
{
    return ok() && ::chown(QFile::encodeName(path).constData(), m_uid, m_gid) == 0;
}

OrdinaryUser::Run OrdinaryUser::run(const QString& program, const QStringList& arguments,
                                    const QProcessEnvironment& environment, int timeoutMs) const
{
    Run result;
    if (!ok())
        return result;
    QProcess process;
    process.setProcessEnvironment(environment);
    // setpriv changes the ids and then becomes the program, so no second process stands between.
    // --init-groups replaces root's supplementary groups by the user's own, and "--" ends
    // setpriv's options, so nothing after it is taken for one.
    QStringList all{QStringLiteral("--reuid=%1").arg(m_uid), QStringLiteral("--regid=%1").arg(m_gid),
                    QStringLiteral("--init-groups"), QStringLiteral("--"), program};
    all << arguments;
    process.start(QStringLiteral("setpriv"), all);
    if (!process.waitForFinished(timeoutMs)) {
        // Read before the kill, because QProcess forgets the id once the process has ended. The
        // locks go only after the wait, when the program can no longer write one.
        const qint64 pid = process.processId();
        process.kill();
        process.waitForFinished();
        removeLocksOf(pid);
    }
    process.waitForFinished();
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    // A program ended by a signal, including the kill above, reports -1 and not a meaningless exit
    // code.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

// Returns an empty string when the copy fails, and `environment` is then unchanged.
QString copyOfThisProgram(const QString& folder, QProcessEnvironment& environment)
{
    const QString copy = QDir(folder).filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // QFile::copy refuses to overwrite, so a copy left from an earlier call has to go first.
    QFile::remove(copy);
    if (!QFile::copy(QCoreApplication::applicationFilePath(), copy))
        return {};
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // The leak suppressions live in the source tree, which the user may not reach.
    QString lsan = environment.value(QStringLiteral("LSAN_OPTIONS"));
    // Options are separated by colons, so the match stops at the next one:
    // "suppressions=/src/a.supp:verbosity=1" captures "/src/a.supp".
    const QRegularExpression suppressions(QStringLiteral("suppressions=([^:]+)"));
    const QRegularExpressionMatch match = suppressions.match(lsan);
    if (match.hasMatch()) {
        const QString copied = QDir(folder).filePath(QStringLiteral("lsan.supp"));
        QFile::remove(copied);
        QFile::copy(match.captured(1), copied);
        QFile::setPermissions(copied, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // Only the captured path is replaced, so the other options in the variable survive.
        lsan.replace(match.capturedStart(1), match.capturedLength(1), copied);
        environment.insert(QStringLiteral("LSAN_OPTIONS"), lsan);
    }
    // The user is made without a home directory, so settings need a folder that exists.
    environment.insert(QStringLiteral("HOME"), folder);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder);
    return copy;
}
