// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The station as a service: its configuration, its lines, the queue on disk and the broker, the
// statistics, the journal's lines on each change of state, and systemd's notifications. SIGHUP
// reads the file again (lines added, changed, removed); the queue stays through it.

#include "station/config.h"
#include "station/line.h"
#include "station/mqtt_publisher.h"
#include "station/reading_queue.h"
#include "station/statistics.h"

#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

namespace station {

// The service's state folder: the configured one, else systemd's StateDirectory, else the default.
QString stateFolderFor(const StationConfig& config);
// The status file --status reads, in the state folder.
QString statusFilePath(const QString& stateFolder);
// The running service's counters as --status prints them, from its status file.
bool statusText(const QString& stateFolder, QString& text, QString& error);

class Service : public QObject
{
    Q_OBJECT

public:
    Service(const QString& configPath, const StationConfig& config, QObject* parent = nullptr);
    ~Service() override;

    // Opens the queue, starts the lines and the connection to the broker. False with the reason
    // when the service cannot run at all.
    bool start(QString& error);
    // Reads the configuration file again; a broken file leaves the running configuration.
    void reload();
    // Publishes offline, ends the connection and closes the lines.
    void stop();

    // For the fronts that share a line or pass the readings on.
    const std::map<QString, std::unique_ptr<Line>>& lines() const { return m_lines; }
    ReadingQueue& queue() { return m_queue; }
    const Statistics& statistics() const { return m_statistics; }
    const StationConfig& config() const { return m_config; }

signals:
    // A line was made (at the start, or by a reload); it is started already.
    void lineStarted(station::Line* line);
    // A line is about to go (a reload removed or changed it, or the service stops).
    void lineStopping(station::Line* line);
    // A reading is in the queue, on disk.
    void readingStored(const station::QueuedReading& reading);

private:
    void startLine(const LineConfig& config);
    void stopLine(const QString& name);
    bool startPublisher(QString& error);
    void onReading(const StationReading& reading);
    void checkReady();
    void publishStats();
    void writeStatus();

    QString m_configPath;
    StationConfig m_config;
    QString m_stateFolder;
    ReadingQueue m_queue;
    std::unique_ptr<MqttPublisher> m_publisher;
    std::map<QString, std::unique_ptr<Line>> m_lines;
    Statistics m_statistics;
    QTimer m_statsTimer;
    QTimer m_statusTimer;
    QTimer m_watchdog;
    bool m_ready = false;
    bool m_queueFailing = false;
};

} // namespace station
