// SPDX-License-Identifier: GPL-3.0-or-later
// The tool ends cleanly on SIGTERM, SIGINT and SIGHUP: it is started as a child process against
// its built-in simulated sensor, the signal is sent, and the process must leave its loop and
// exit normally with the serial lock file gone, so that the next program can open the port.

#include "core/port/ms_comm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// The lock file the serial port library keeps for a device, when there is one.
QString lockFileOf(const QString& device)
{
    for (const QString& path : port::MSComm::lockFileCandidates(device)) {
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

} // namespace

class QuitTest : public QObject
{
    Q_OBJECT

private slots:
    // Started with no display (a plain ssh login, a service): it says so and how to get one,
    // and ends with status 1 instead of aborting.
    void noDisplaySaysHowToGetOne_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("display");
        QTest::newRow("no DISPLAY") << QString() << QString();
        QTest::newRow("a DISPLAY with no X server") << QString() << QStringLiteral(":97");
        QTest::newRow("xcb asked for by name") << QStringLiteral("xcb") << QString();
    }
    void noDisplaySaysHowToGetOne()
    {
        QFETCH(QString, platform);
        QFETCH(QString, display);
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        if (!platform.isEmpty())
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        QProcess tool;
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(TR58H61_TOOL), QStringList());
        QVERIFY(tool.waitForFinished(30000));
        const QString errors = QString::fromLocal8Bit(tool.readAllStandardError());
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tool.exitCode(), 1);
        QVERIFY2(errors.contains(QStringLiteral("no display found")), qPrintable(errors));
        for (const char* way : {"DISPLAY", "ssh -X", "xvfb-run"})
            QVERIFY2(errors.contains(QString::fromLatin1(way)), way);
        QVERIFY2(!errors.contains(QStringLiteral("Reinstalling")), qPrintable(errors));
    }

    void signalEndsTheToolCleanly_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void signalEndsTheToolCleanly()
    {
        QFETCH(int, signalNumber);
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        QProcess tool;
        tool.setProcessEnvironment(env);
        tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        tool.start(QStringLiteral(TR58H61_TOOL), {QStringLiteral("--simulate")});
        QVERIFY(tool.waitForStarted());

        // "Simulated sensor on /dev/pts/N as COM1"
        const QRegularExpression announced(QStringLiteral("Simulated sensor on (\\S+) as COM"));
        QString device;
        QString said;
        QTRY_VERIFY_WITH_TIMEOUT((said += QString::fromLocal8Bit(tool.readAllStandardOutput()),
                                  device = announced.match(said).captured(1), !device.isEmpty()),
                                 10000);
        QString lock;
        QTRY_VERIFY_WITH_TIMEOUT(!(lock = lockFileOf(device)).isEmpty(), 10000);
        // A tool that died leaves its lock behind; it is the test's own, so it does not stay.
        const qint64 toolPid = tool.processId();
        // The pseudo-terminal's number is free again once the tool has ended, and another test's
        // program may hold a lock of the same name by then: only a lock naming the tool counts.
        const auto toolsLock = [&] {
            qint64 pid = 0;
            QString host, program;
            return QFileInfo::exists(lock) && QLockFile(lock).getLockInfo(&pid, &host, &program) &&
                   pid == toolPid;
        };
        const auto removeLeftLock = qScopeGuard([&] {
            if (tool.state() != QProcess::NotRunning) {
                tool.kill();
                tool.waitForFinished();
            }
            if (toolsLock())
                QFile::remove(lock);
        });

        QCOMPARE(::kill(static_cast<pid_t>(tool.processId()), signalNumber), 0);
        QVERIFY(tool.waitForFinished(10000));
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tool.exitCode(), 0);
        QVERIFY2(!toolsLock(), qPrintable(lock));
    }
};

QTEST_GUILESS_MAIN(QuitTest)
#include "quit_test.moc"
