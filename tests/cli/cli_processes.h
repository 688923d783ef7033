// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programs the command line's tests start: tr58h61-cli itself, the simulator program, a socat
// bridge from TCP to a serial line, a socat pair of pseudo-terminals and pymodbus's RTU slave.
// Each is ended by its own id when the test is done with it.

#include "programs.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace clitest {

// The one application object of a test program that starts processes.
inline QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "cli_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
    QString messages;   // standard error without the line's statistics
    QString statistics; // the three lines of the line's statistics at the run's end
    QStringList lines() const { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

inline QProcessEnvironment cleanEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (int n = 1; n <= 16; ++n)
        env.remove(QStringLiteral("TR58H61_COM%1").arg(n));
    return env;
}

// Runs tr58h61-cli to its end.
inline CliRun runCli(const QStringList& arguments, const QProcessEnvironment& env = cleanEnvironment(),
                     int timeoutMs = 60000)
{
    ProgramOptions options;
    options.environment = env;
    options.timeoutMs = timeoutMs;
    const ProgramRun ran = runProgram(QStringLiteral(TR58H61_CLI_PROGRAM), arguments, options);
    CliRun run;
    if (!ran.finished)
        return run;
    run.exitCode = ran.exitCode;
    run.out = ran.outText();
    run.err = ran.errText();
    static const QRegularExpression block(QStringLiteral("--- [^\n]* statistics ---\n[^\n]*\n[^\n]*\n"));
    const QRegularExpressionMatch found = block.match(run.err);
    run.statistics = found.captured();
    run.messages =
        found.hasMatch() ? QString(run.err).remove(found.capturedStart(), found.capturedLength()) : run.err;
    return run;
}

using ::Background;

// tr58h61-sim, the program: the device path it prints is where the command line goes.
class SimProgram
{
public:
    explicit SimProgram(const QStringList& arguments = {})
    {
        if (m_program.start(QStringLiteral(TR58H61_SIM_PROGRAM), arguments, QProcess::StandardOutput))
            m_device = m_program.awaitLine(QRegularExpression(QStringLiteral("^/")));
    }
    bool ok() const { return !m_device.isEmpty(); }
    QString device() const { return m_device; }

private:
    Background m_program;
    QString m_device;
};

// socat carrying a TCP port on the loopback to a serial device, for one connection: a forking
// socat would leave the previous connection's child reading the same line, taking answers.
class TcpBridge
{
public:
    enum class Family
    {
        V4, // 127.0.0.1
        V6  // ::1
    };
    explicit TcpBridge(const QString& device, Family family = Family::V4) : m_family(family)
    {
        const QString listen = family == Family::V4 ? QStringLiteral("TCP-LISTEN:0,bind=127.0.0.1,reuseaddr")
                                                    : QStringLiteral("TCP6-LISTEN:0,bind=[::1],reuseaddr");
        const QStringList arguments{QStringLiteral("-d"), QStringLiteral("-d"), listen,
                                    QStringLiteral("FILE:%1,raw,echo=0").arg(device)};
        if (!m_socat.start(QStringLiteral("socat"), arguments, QProcess::StandardError))
            return;
        const QString line = m_socat.awaitLine(QRegularExpression(QStringLiteral("listening on .*:\\d+$")));
        const auto match = QRegularExpression(QStringLiteral(":(\\d+)$")).match(line);
        if (match.hasMatch())
            m_port = match.captured(1).toInt();
    }
    bool ok() const { return m_port > 0; }
    int port() const { return m_port; }
    QString address() const
    {
        return m_family == Family::V4 ? QStringLiteral("127.0.0.1:%1").arg(m_port)
                                      : QStringLiteral("[::1]:%1").arg(m_port);
    }

private:
    Family m_family;
    Background m_socat;
    int m_port = 0;
};

// Two pseudo-terminals joined by socat: a slave serves one end, the command line opens the other.
class PtyPair
{
public:
    PtyPair()
    {
        if (!m_dir.isValid())
            return;
        m_master = m_dir.filePath(QStringLiteral("master"));
        m_slave = m_dir.filePath(QStringLiteral("slave"));
        const QStringList arguments{QStringLiteral("-d"), QStringLiteral("-d"),
                                    QStringLiteral("PTY,raw,echo=0,link=%1").arg(m_master),
                                    QStringLiteral("PTY,raw,echo=0,link=%1").arg(m_slave)};
        if (m_socat.start(QStringLiteral("socat"), arguments, QProcess::StandardError))
            m_ok = !m_socat.awaitLine(QRegularExpression(QStringLiteral("starting data transfer loop")))
                        .isEmpty();
    }
    bool ok() const { return m_ok; }
    QString masterEnd() const { return m_master; }
    QString slaveEnd() const { return m_slave; }

private:
    QTemporaryDir m_dir;
    Background m_socat;
    QString m_master;
    QString m_slave;
    bool m_ok = false;
};

} // namespace clitest
