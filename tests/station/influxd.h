// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Debian's InfluxDB for the station's tests: started on two free loopback ports with its data in
// the test's folder, stopped and started again keeping it, and read back through its HTTP API.

#include "programs.h"
#include "shared_line_rig.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace rig {

// Debian's influxd with its own folder and two free loopback ports (HTTP and its RPC service).
class Influxd
{
public:
    explicit Influxd(const QString& folder) : m_folder(folder), m_http(freePort()), m_rpc(freePort())
    {
        QFile config(m_folder + QStringLiteral("/influxd.conf"));
        if (!config.open(QIODevice::WriteOnly))
            return;
        config.write(QStringLiteral(
                         "reporting-disabled = true\nbind-address = \"127.0.0.1:%1\"\n"
                         "[meta]\n  dir = \"%2/meta\"\n"
                         "[data]\n  dir = \"%2/data\"\n  wal-dir = \"%2/wal\"\n  query-log-enabled = false\n"
                         "[monitor]\n  store-enabled = false\n"
                         "[http]\n  bind-address = \"127.0.0.1:%3\"\n  log-enabled = false\n")
                         .arg(m_rpc)
                         .arg(m_folder)
                         .arg(m_http)
                         .toUtf8());
    }
    bool start()
    {
        m_process = std::make_unique<Background>();
        if (!m_process->start(QStringLiteral("influxd"),
                              {"-config", m_folder + QStringLiteral("/influxd.conf")},
                              QProcess::StandardError))
            return false;
        return spinUntil([&] { return get(QStringLiteral("/ping")).first == 204; }, 30000);
    }
    void stop() { m_process.reset(); }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_http); }

    // The HTTP status and body of a GET, from curl, while the test's event loop goes on.
    std::pair<int, QByteArray> get(const QString& path, const QStringList& extra = {}) const
    {
        const Run run =
            runServing(QStringLiteral("curl"), QStringList{"-s", "-m", "10", "-w", "\n%{http_code}", "-G"} +
                                                   extra + QStringList{url() + path});
        const qsizetype cut = run.out.lastIndexOf('\n');
        if (run.exitCode != 0 || cut < 0)
            return {0, {}};
        return {run.out.mid(cut + 1).toInt(), run.out.left(cut)};
    }
    // Every point of the measurement: time (ms), its tags and fields.
    QJsonArray points(const QString& database) const
    {
        const auto [status, body] = get(QStringLiteral("/query"),
                                        {"--data-urlencode", "db=" + database, "--data-urlencode", "epoch=ms",
                                         "--data-urlencode", "q=SELECT * FROM tr58h61 ORDER BY time"});
        if (status != 200)
            return {};
        return QJsonDocument::fromJson(body)["results"][0]["series"][0]["values"].toArray();
    }
    QStringList columns(const QString& database) const
    {
        const auto [status, body] =
            get(QStringLiteral("/query"),
                {"--data-urlencode", "db=" + database, "--data-urlencode", "q=SELECT * FROM tr58h61"});
        QStringList names;
        for (const QJsonValue& c :
             QJsonDocument::fromJson(body)["results"][0]["series"][0]["columns"].toArray())
            names << c.toString();
        return names;
    }

private:
    QString m_folder;
    std::uint16_t m_http;
    std::uint16_t m_rpc;
    std::unique_ptr<Background> m_process;
};

} // namespace rig
