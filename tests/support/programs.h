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

#include <arpa/inet.h>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

// A loopback port nobody listens on now, for a server the test starts (and may start again on it).
// Probed below the kernel's ephemeral ports (32768 and up): one that bind(0) gave and was released
// goes to the next outgoing connection of any program, before the server binds it or binds it
// again after a restart.
inline int freeLoopbackPort()
{
    static std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> ports(20000, 32000);
    for (int tries = 0; tries < 500; ++tries) {
        const int port = ports(random);
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        const bool free = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0)
            ::close(fd);
        if (free)
            return port;
    }
    return -1;
}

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
