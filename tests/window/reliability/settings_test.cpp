// SPDX-License-Identifier: GPL-3.0-or-later
// comm.set in every broken shape still lets the tool come up and work, and a save killed at any
// moment leaves the previous or the new setting whole, never a damaged or empty file.

#include "core/modbus/request_cycle.h"
#include "core/port/form_vars.h"
#include "core/port/ms_comm.h"
#include "core/port/settings_file.h"
#include "settings_values.h"
#include "window_harness.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

#include <csignal>
#include <random>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

enum class Shape
{
    Content,
    Folder,
    Unreadable,
    Fifo,
    DeviceLink,
    DanglingLink
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QByteArray randomJunk(int size)
{
    QByteArray junk(size, '\0');
    QRandomGenerator generator(58);
    for (char& c : junk)
        c = static_cast<char>(generator.bounded(256));
    return junk;
}

bool isWrittenSetting(const port::PortSetting& setting)
{
    return setting.port >= 1 && setting.port <= 16 && reliability::rateIndex(setting.rate) >= 0;
}

// Runs the save loop, kills it once it is saving, and returns its wait status.
int killSaveLoopAfter(const char* mode, const QString& folder, int delayMicros)
{
    int out[2];
    if (::pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const QByteArray folderBytes = folder.toLocal8Bit();
    char program[] = TR58H61_SAVE_LOOP;
    char* argv[] = {program, const_cast<char*>(mode), const_cast<char*>(folderBytes.constData()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return -1;
    }
    char ready = 0;
    const bool running = ::read(out[0], &ready, 1) == 1;
    ::close(out[0]);
    if (running)
        ::usleep(static_cast<useconds_t>(delayMicros));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return running ? status : -1;
}

} // namespace

class SettingsReliabilityTest : public QObject
{
    Q_OBJECT

private slots:
    void brokenSettingsStillBringTheToolUp_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QByteArray>("content");
        const int content = int(Shape::Content);
        QTest::newRow("three numbers") << content << QByteArray("1,9600,7\r\n");
        QTest::newRow("1 MB of junk") << content << randomJunk(1 << 20);
        QTest::newRow("1 MB of spaces before the numbers")
            << content << QByteArray(1 << 20, ' ') + "1,9600\r\n";
        QTest::newRow("only line breaks") << content << QByteArray("\r\n\r\n\r\n");
        QTest::newRow("NUL bytes") << content << QByteArray("1\0,9600\r\n", 9);
        QTest::newRow("no line end") << content << QByteArray("1,9600");
        QTest::newRow("beyond 16 bits port") << content << QByteArray("65537,9600\r\n");
        QTest::newRow("a hundred digits") << content << QByteArray(100, '9') + ",9600\r\n";
        QTest::newRow("sign only") << content << QByteArray("-,+\r\n");
        QTest::newRow("folder in its place") << int(Shape::Folder) << QByteArray();
        QTest::newRow("no read permission") << int(Shape::Unreadable) << QByteArray("1,9600\r\n");
        QTest::newRow("named pipe in its place") << int(Shape::Fifo) << QByteArray();
        QTest::newRow("link to an endless device") << int(Shape::DeviceLink) << QByteArray();
        QTest::newRow("dangling link") << int(Shape::DanglingLink) << QByteArray();
    }
    void brokenSettingsStillBringTheToolUp()
    {
        QFETCH(int, shape);
        QFETCH(QByteArray, content);
        HarnessOptions options;
        options.writeSettings = false;
        options.startTool = false;
        WindowHarness w(options);
        const QString path = w.settingsFile();
        const QByteArray nativePath = QFile::encodeName(path);
        switch (Shape(shape)) {
        case Shape::Content:
            writeFile(path, content);
            break;
        case Shape::Folder:
            QVERIFY(QDir(w.folder()).mkdir(QStringLiteral("comm.set")));
            break;
        case Shape::Unreadable:
            writeFile(path, content);
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
            break;
        case Shape::Fifo:
            QCOMPARE(::mkfifo(nativePath.constData(), 0600), 0);
            break; // opening would block
        case Shape::DeviceLink:
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
            break;
        case Shape::DanglingLink:
            QVERIFY(QFile::link(w.folder() + QStringLiteral("/nowhere"), path));
            break;
        }

        w.tool().start();
        QVERIFY(w.messages().empty());
        QCOMPARE(w.ui().txtStationID->text(), QStringLiteral("1"));
        QVERIFY(w.vars().CommRate > 0);

        // The window works: choosing the simulator's port and polling gets an answer.
        w.choosePort(1);
        QVERIFY(w.tool().comm().portOpen());
        QVERIFY(w.clickAndAwaitAnswer(w.ui().comDoOnce));
        QVERIFY(w.messages().empty());
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // Killing a save at random moments, many times: the file always holds one whole setting.
    void killedSavesNeverDamageTheFile_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<int>("kills");
        QTest::addColumn<int>("longestDelayMicros");
        QTest::newRow("saveSettings") << QByteArray("function") << 200 << 3000;
        QTest::newRow("save button") << QByteArray("button") << 60 << 20000;
    }
    void killedSavesNeverDamageTheFile()
    {
        QFETCH(QByteArray, mode);
        QFETCH(int, kills);
        QFETCH(int, longestDelayMicros);
        QTemporaryDir dir;
        const QString path = port::settingsPath(dir.path());
        const port::PortSetting first{7, 9600};
        QVERIFY(port::saveSettings(path, first));

        std::mt19937 random(8);
        std::uniform_int_distribution<int> delay(0, longestDelayMicros);
        bool saved = false; // the loop did replace the first setting at least once
        for (int k = 0; k < kills; ++k) {
            const int status = killSaveLoopAfter(mode.constData(), dir.path(), delay(random));
            QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, qPrintable(QString::number(status)));
            const QByteArray bytes = fileBytes(path);
            const auto setting = port::parseSettings(bytes);
            QVERIFY2(setting.has_value(), bytes.toHex().constData());
            QVERIFY2(isWrittenSetting(*setting), bytes.constData());
            QCOMPARE(bytes, port::formatSettings(*setting));
            saved = saved || !(*setting == first);
        }
        QVERIFY(saved);
        // The tool comes up from what the last kill left.
        QVERIFY(port::loadSettings(path).has_value());
    }
};

QTEST_MAIN(SettingsReliabilityTest)
#include "settings_test.moc"
