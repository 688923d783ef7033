// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The station's readings into InfluxDB (the 1.x write API, /write?db=...): taken from the
// station's on-disk queue as one of its consumers, in order, in batches of line protocol, and
// acknowledged to the queue only when InfluxDB said it stored them (204). While InfluxDB is away
// the readings wait in the queue and the writes are tried again, less often the longer it lasts;
// a batch InfluxDB refuses as malformed (400) would be refused forever and is dropped, with a
// count in the log. The HTTP requests (libcurl) run on a thread of their own; everything else is
// on the station's event thread.

#include "core/logging/row_format.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

namespace station {

// The output's name as a consumer of the station's queue.
inline constexpr const char* kInfluxConsumer = "influxdb";

struct InfluxSettings
{
    QString url = QStringLiteral("http://127.0.0.1:8086"); // InfluxDB's HTTP API
    QString database = QStringLiteral("tr58h61");
    QString username;
    QString passwordFile;  // the password is read from this file, never written in the configuration
    QByteArray password;   // what the file held, read by the station before the output starts
    int batch = 500;       // readings a request at most
    int timeoutMs = 10000; // of one request
    int firstRetryMs = 1000;
    int longestRetryMs = 30000;
};

// One reading as the queue hands it on.
struct InfluxReading
{
    std::uint64_t id = 0; // the queue's number, rising
    QString line;
    int address = 0;
    std::int64_t timeMs = 0;
    double moisture = 0;
    double temperature = 0;
};

// The output's view of the station's queue, as one of its named consumers.
struct InfluxSource
{
    // Up to `max` readings after `afterId`, oldest first.
    std::function<std::vector<InfluxReading>(std::uint64_t afterId, std::size_t max)> readAfter;
    // Every reading up to this id has been stored by InfluxDB.
    std::function<std::uint64_t()> acknowledged;
    std::function<void(std::uint64_t id)> acknowledge;
};

class InfluxPoster;

class InfluxOutput : public QObject
{
    Q_OBJECT

public:
    InfluxOutput(QString stationName, InfluxSettings settings, InfluxSource source,
                 QObject* parent = nullptr);
    ~InfluxOutput() override;

    // Sends what the queue holds; call again whenever a reading was added.
    void readingsWaiting();

    // The body of the write request for these readings.
    static QByteArray lines(const QString& stationName, const std::vector<InfluxReading>& readings);

signals:
    // A batch was stored up to this id (for tests and the log).
    void written(std::uint64_t id);
    // A write was not taken (InfluxDB away, or refusing): it is tried again later.
    void writeFailed();

private:
    void sendNext();
    void onPosted(int status, const QString& error, const QByteArray& body);

    QString m_station;
    InfluxSettings m_settings;
    InfluxSource m_source;
    QThread m_thread;
    InfluxPoster* m_poster = nullptr;
    QTimer m_retry;
    int m_retryMs = 0;
    bool m_busy = false;
    bool m_creating = false;     // the request under way creates the database
    std::uint64_t m_sending = 0; // the last id of the batch under way
    bool m_away = false;         // InfluxDB did not take the last request (said once in the log)
};

} // namespace station
