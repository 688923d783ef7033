// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way tests start another program: run it to its end (runProgram), or keep it running in
// the background until its owner goes (Background). A program that outlives its time is killed.

#include "lock_files.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

struct ProgramOptions
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString workingDirectory;   // empty: the test's own
    bool mergeChannels = false; // standard error into standard output
    int timeoutMs = 60000;
};

struct ProgramRun
{
    bool finished = false; // started and ended within its time
    bool crashed = false;  // ended by a signal
    int exitCode = -1;     // -1 unless it finished normally
    QByteArray out;
    QByteArray err;
    QString outText() const { return QString::fromUtf8(out); }
    QString errText() const { return QString::fromUtf8(err); }
};

// Runs `program` with its standard input closed, to its end or its time-out.
inline ProgramRun runProgram(const QString& program, const QStringList& arguments,
                             const ProgramOptions& options = {})
{
    QProcess process;
    process.setProcessEnvironment(options.environment);
    if (!options.workingDirectory.isEmpty())
        process.setWorkingDirectory(options.workingDirectory);
    if (options.mergeChannels)
        process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForStarted(10000))
        return run;
    process.closeWriteChannel();
    if (!process.waitForFinished(options.timeoutMs)) {
        const qint64 pid = process.processId();
        process.kill();
        process.waitForFinished(5000);
        removeLocksOf(pid);
    } else {
        run.finished = true;
        run.crashed = process.exitStatus() == QProcess::CrashExit;
        run.exitCode = run.crashed ? -1 : process.exitCode();
    }
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// A program kept running in the background until the owner goes.
class Background
{
public:
    Background() = default;
    ~Background() { stop(); }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    bool start(const QString& program, const QStringList& arguments, QProcess::ProcessChannel channel)
    {
        m_process.setReadChannel(channel);
        m_process.start(program, arguments);
        return m_process.waitForStarted(10000);
    }
    // The first line the program prints on its channel that matches, waiting for it; empty when
    // the program ends or the time runs out first.
    QString awaitLine(const QRegularExpression& pattern, int timeoutMs = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                if (pattern.match(line).hasMatch())
                    return line;
            }
            if (m_process.state() != QProcess::Running)
                return QString();
            m_process.waitForReadyRead(200);
        }
        return QString();
    }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            const qint64 pid = m_process.processId();
            m_process.kill();
            m_process.waitForFinished(5000);
            removeLocksOf(pid);
        }
    }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
};
