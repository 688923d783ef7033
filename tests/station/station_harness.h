// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the station's tests start and watch: a Mosquitto of their own on a free loopback port with
// its data in a temporary folder, a subscriber that keeps every message it sees, simulated sensors
// on pseudo-terminals, and the station program itself.

#include "lock_files.h"
#include "programs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace stationtest {

inline QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "station_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// A loopback port nobody listens on now.
inline int freePort()
{
    return freeLoopbackPort();
}

inline bool accepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// Waits, turning the event loop, until `done` or the time is out.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

// Mosquitto with its own configuration and data folder; stopped and started again on its port,
// keeping what it stored (a persistent subscriber's queued messages, the retained ones).
class Broker
{
public:
    explicit Broker(const QString& folder) : m_folder(folder) {}
    ~Broker() { stop(); }

    bool start()
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (m_port < 0 || attempt > 0)
                m_port = freePort();
            if (launch())
                return true;
        }
        return false;
    }
    // Again on the same port.
    bool restart() { return launch(); }
    void stop()
    {
        if (m_process && m_process->state() != QProcess::NotRunning) {
            m_process->terminate();
            if (!m_process->waitForFinished(10000)) {
                m_process->kill();
                m_process->waitForFinished(5000);
            }
        }
    }
    int port() const { return m_port; }
    // Lines for the listener (TLS files, a password file, allow_anonymous), for the next start.
    void setListenerOptions(const QString& lines) { m_listenerOptions = lines; }

private:
    bool launch()
    {
        stop();
        const QString conf = QDir(m_folder).filePath(QStringLiteral("mosquitto.conf"));
        QFile file(conf);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // Run by root, Mosquitto would become the user "mosquitto", who may not write the test's folder.
        const passwd* user = ::getpwuid(::getuid());
        const QString listener = m_listenerOptions.contains(QStringLiteral("allow_anonymous"))
                                     ? m_listenerOptions
                                     : m_listenerOptions + QStringLiteral("allow_anonymous true\n");
        file.write(QStringLiteral("user %3\nlistener %1 127.0.0.1\n%4persistence true\n"
                                  "persistence_location %2/\nmax_queued_messages 0\nmax_inflight_messages 0\n"
                                  "log_dest file %2/mosquitto.log\n")
                       .arg(m_port)
                       .arg(m_folder, user ? QString::fromLocal8Bit(user->pw_name) : QStringLiteral("root"),
                            listener)
                       .toUtf8());
        file.close();
        m_process = std::make_unique<QProcess>();
        m_process->start(QStringLiteral("mosquitto"), {QStringLiteral("-c"), conf});
        if (!m_process->waitForStarted(5000))
            return false;
        return waitUntil([this] { return accepts(m_port) || m_process->state() == QProcess::NotRunning; },
                         10000) &&
               m_process->state() == QProcess::Running;
    }

    QString m_folder;
    int m_port = -1;
    QString m_listenerOptions;
    std::unique_ptr<QProcess> m_process;
};

struct Message
{
    bool retained = false;
    QString topic;
    QByteArray payload;
    QJsonObject json() const { return QJsonDocument::fromJson(payload).object(); }
};

// mosquitto_sub on every topic, with a session the broker keeps while it is away, so that it
// misses nothing across a restart of the broker.
class Subscriber
{
public:
    // `extra`: further mosquitto_sub arguments (TLS, a login).
    Subscriber(int port, const QString& clientId, const QStringList& extra = {})
    {
        m_process.start(QStringLiteral("mosquitto_sub"),
                        QStringList{QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                                    QString::number(port), QStringLiteral("-q"), QStringLiteral("1"),
                                    QStringLiteral("-c"), QStringLiteral("-i"), clientId,
                                    QStringLiteral("-t"), QStringLiteral("#"), QStringLiteral("-F"),
                                    QStringLiteral("%r\t%t\t%x")} +
                            extra);
        m_process.waitForStarted(5000);
    }
    ~Subscriber()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }
    // Takes what arrived; every message seen so far.
    const std::vector<Message>& messages()
    {
        m_buffer += m_process.readAllStandardOutput();
        for (;;) {
            // One message a line: retained flag, topic and the payload in hex, tab-separated.
            const int end = m_buffer.indexOf('\n');
            if (end < 0)
                break;
            const QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 1);
            const QList<QByteArray> parts = line.split('\t');
            if (parts.size() < 3)
                continue;
            m_messages.push_back(
                {parts[0] == "1", QString::fromUtf8(parts[1]), QByteArray::fromHex(parts[2])});
        }
        return m_messages;
    }
    // Waits until a message satisfies `match`; the first that does.
    std::optional<Message> await(const std::function<bool(const Message&)>& match, int timeoutMs = 15000)
    {
        std::optional<Message> found;
        waitUntil(
            [&] {
                m_process.waitForReadyRead(20);
                for (const Message& m : messages())
                    if (match(m)) {
                        found = m;
                        return true;
                    }
                return false;
            },
            timeoutMs);
        return found;
    }
    std::optional<Message> awaitTopic(const QString& topic, const QByteArray& payload, int timeoutMs = 15000)
    {
        return await([&](const Message& m) { return m.topic == topic && m.payload == payload; }, timeoutMs);
    }
    // The seqs each reading topic carried, in the order they came.
    std::map<QString, std::vector<int>> seqs(const QString& prefix)
    {
        std::map<QString, std::vector<int>> found;
        for (const Message& m : messages()) {
            if (!m.topic.startsWith(prefix) ||
                m.topic.count(QLatin1Char('/')) != prefix.count(QLatin1Char('/')) + 1)
                continue;
            const QJsonObject o = m.json();
            if (o.contains(QStringLiteral("seq")))
                found[m.topic].push_back(o[QStringLiteral("seq")].toInt());
        }
        return found;
    }

private:
    QProcess m_process;
    QByteArray m_buffer;
    std::vector<Message> m_messages;
};

// tr58h61-sim on a pseudo-terminal reached through a link of the test's choosing.
class Sim
{
public:
    Sim(const QString& link, const QStringList& arguments)
    {
        m_program.start(TR58H61_SIM_PROGRAM, arguments + QStringList{QStringLiteral("--link"), link},
                        QProcess::StandardOutput);
        m_ok = !m_program.awaitLine(QRegularExpression(QStringLiteral("^/"))).isEmpty();
    }
    bool ok() const { return m_ok; }
    void stop() { m_program.stop(); }

private:
    Background m_program;
    bool m_ok = false;
};

// The station program with a configuration file, its standard error kept.
class StationProgram
{
public:
    // `extra`: variables to set, as systemd sets NOTIFY_SOCKET and WATCHDOG_USEC.
    bool start(const QString& configPath, const std::map<QString, QString>& extra = {})
    {
        m_err.clear();
        m_process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("JOURNAL_STREAM"));
        environment.remove(QStringLiteral("NOTIFY_SOCKET"));
        for (const auto& [name, value] : extra)
            environment.insert(name, value);
        m_process->setProcessEnvironment(environment);
        m_process->start(TR58H61_STATION_PROGRAM, {QStringLiteral("--config"), configPath});
        const bool started = m_process->waitForStarted(5000);
        m_pid = m_process->processId();
        return started;
    }
    // Waits for a line of its standard error that holds `text`.
    bool awaitLog(const QString& text, int timeoutMs = 15000)
    {
        return waitUntil(
            [&] {
                m_process->waitForReadyRead(20);
                m_err += QString::fromUtf8(m_process->readAllStandardError());
                return m_err.contains(text);
            },
            timeoutMs);
    }
    QString log()
    {
        if (m_process)
            m_err += QString::fromUtf8(m_process->readAllStandardError());
        return m_err;
    }
    void signal(int number) { ::kill(static_cast<pid_t>(m_process->processId()), number); }
    // Waits for the program to end; its exit code, or -1.
    int wait(int timeoutMs = 15000)
    {
        if (!m_process->waitForFinished(timeoutMs))
            return -1;
        log();
        forgetLocksIfKilled();
        return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
    }
    ~StationProgram()
    {
        if (m_process && m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished(5000);
            forgetLocksIfKilled();
        }
    }

private:
    // A killed station leaves the lock files of its lines behind.
    void forgetLocksIfKilled()
    {
        if (m_process->state() == QProcess::NotRunning && m_process->exitStatus() == QProcess::CrashExit)
            removeLocksOf(m_pid);
    }

    std::unique_ptr<QProcess> m_process;
    qint64 m_pid = 0;
    QString m_err;
};

// The socket systemd listens on for a Type=notify service's messages.
class NotifySocket
{
public:
    explicit NotifySocket(const QString& path) : m_path(path)
    {
        m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(),
                    std::min<std::size_t>(name.size(), sizeof address.sun_path - 1));
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~NotifySocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_fd >= 0; }
    // Every message so far, one a line.
    QStringList messages()
    {
        char buffer[4096];
        ssize_t n;
        while (m_fd >= 0 && (n = ::recv(m_fd, buffer, sizeof buffer, 0)) > 0)
            m_messages << QString::fromUtf8(buffer, static_cast<int>(n))
                              .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return m_messages;
    }
    int count(const QString& message) { return static_cast<int>(messages().count(message)); }

private:
    QString m_path;
    int m_fd = -1;
    QStringList m_messages;
};

inline void writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text.toUtf8());
}

inline QString readFile(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

} // namespace stationtest
