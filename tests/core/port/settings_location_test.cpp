// SPDX-License-Identifier: GPL-3.0-or-later
// Where comm.set lives, decided as an ordinary user would meet it: an installed executable's
// folder belongs to root, so that user's settings go to their own configuration folder.

#include "core/port/settings_file.h"
#include "core/port/settings_location.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs `work` in a child process as an ordinary user (nobody, when the test runs as root) and
// returns what it wrote; "" when the child failed.
template <typename Work> std::string asOrdinaryUser(Work work)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (!nobody || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
                setuid(nobody->pw_uid) != 0)
                _exit(1);
        }
        const std::string result = work();
        const bool written = write(pipeEnds[1], result.data(), result.size()) == ssize_t(result.size());
        _exit(written ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string result;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : std::string();
}

struct Folders
{
    QTemporaryDir root;
    QString program;
    QString config;
    Folders()
    {
        program = root.filePath(QStringLiteral("bin"));
        config = root.filePath(QStringLiteral("home/.config"));
        QDir().mkpath(program);
        QDir().mkpath(config);
        // Everyone may look in, as in /usr/bin; whether the user may write is up to each case.
        chmod(QFile::encodeName(root.path()).constData(), 0755);
        chmod(QFile::encodeName(root.filePath(QStringLiteral("home"))).constData(), 0777);
        chmod(QFile::encodeName(config).constData(), 0777);
    }
    std::string chosenFor(bool writable)
    {
        const QString folder = program;
        const QString home = root.filePath(QStringLiteral("home"));
        const std::string chosen = asOrdinaryUser([folder, home, writable] {
            // The user's own view: their home, and a program folder they may or may not write.
            setenv("HOME", QFile::encodeName(home).constData(), 1);
            unsetenv("XDG_CONFIG_HOME");
            if (!writable && geteuid() != 0)
                chmod(QFile::encodeName(folder).constData(), 0555);
            return port::settingsFolderFor(folder).toStdString();
        });
        chmod(QFile::encodeName(folder).constData(), 0755); // so that the folder can be removed
        return chosen;
    }
};

TEST(SettingsLocation, BesideTheExecutableWhenThatFolderIsTheUsers)
{
    Folders f;
    chmod(QFile::encodeName(f.program).constData(), 0777);
    EXPECT_EQ(f.chosenFor(true), f.program.toStdString());
}

TEST(SettingsLocation, PerUserWhenTheExecutablesFolderIsNotWritable)
{
    Folders f;
    chmod(QFile::encodeName(f.program).constData(), 0755);
    EXPECT_EQ(f.chosenFor(false), QDir(f.config).filePath(QStringLiteral("tr58h61")).toStdString());
}

TEST(SettingsLocation, AFileBesideTheExecutableIsKeptEvenWhenTheFolderIsNotWritable)
{
    // An administrator's comm.set pins the port for every user; a portable copy keeps its own.
    Folders f;
    QFile file(QDir(f.program).filePath(QStringLiteral("comm.set")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("4,9600\r\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther | QFile::WriteOwner);
    chmod(QFile::encodeName(f.program).constData(), 0755);
    EXPECT_EQ(f.chosenFor(false), f.program.toStdString());
}

// Installed under the system's folders, the tool never writes beside itself, not even as root who
// may write there: such a file belongs to no package and would override every user's own.
TEST(SettingsLocation, AnInstalledToolSavesToTheUsersOwnFileEvenAsRoot)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    for (const char* folder : {"/usr/bin", "/usr/local/bin", "/usr/bin/"})
        EXPECT_EQ(port::settingsFolderFor(QString::fromLatin1(folder)), port::userSettingsFolder()) << folder;
    qunsetenv("XDG_CONFIG_HOME");
}

// The user's own file is read first; without one, the administrator's for everyone.
TEST(SettingsLocation, TheUsersFileThenTheAdministrators)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString user = port::userSettingsFolder();
    EXPECT_EQ(port::settingsFileToRead(user), QStringLiteral("/etc/tr58h61/comm.set"));
    ASSERT_TRUE(QDir().mkpath(user));
    ASSERT_TRUE(port::saveSettings(port::settingsPath(user), port::PortSetting{3, 9600}));
    EXPECT_EQ(port::settingsFileToRead(user), port::settingsPath(user));
    // A build's own folder reads only its own file.
    EXPECT_EQ(port::settingsFileToRead(config.path()), port::settingsPath(config.path()));
    qunsetenv("XDG_CONFIG_HOME");
}

TEST(SettingsLocation, PerUserFolderFollowsXdgConfigHome)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    EXPECT_EQ(port::userSettingsFolder(), QDir(config.path()).filePath(QStringLiteral("tr58h61")));
    qunsetenv("XDG_CONFIG_HOME");
}

} // namespace
