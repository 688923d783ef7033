// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An ordinary user made for one test and removed after it, to run a program as a technician who
// is not root (CI runs as root, and root opens every device and writes every folder).

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <sys/types.h>

class OrdinaryUser
{
public:
    // Creates the user (the prefix, which names the test's owner, and a number of this process):
    // only root can.
    explicit OrdinaryUser(const QString& prefix = QStringLiteral("t58field"));
    // Removes the user again.
    ~OrdinaryUser();

    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    bool ok() const { return m_uid != static_cast<uid_t>(-1); }
    // Why there is no user, when ok() is false.
    QString error() const { return m_error; }
    QString name() const { return m_name; }
    uid_t uid() const { return m_uid; }
    gid_t gid() const { return m_gid; }

    // Hands a file or folder to the user.
    bool give(const QString& path) const;

    struct Run
    {
        int exitCode = -1;
        QByteArray output; // standard output
        QByteArray errors; // standard error
    };
    // Runs a program as the user, with the given environment, and waits for it.
    Run run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
            int timeoutMs = 60000) const;

private:
    QString m_name;
    uid_t m_uid = static_cast<uid_t>(-1);
    gid_t m_gid = static_cast<gid_t>(-1);
    QString m_error;
};

// The running test program copied, with the sanitizer suppressions it names, into `folder`, which
// an ordinary user can read, so that the user runs the same tests wherever the build lies. The
// environment to run it with is returned in `environment`.
QString copyOfThisProgram(const QString& folder, QProcessEnvironment& environment);
