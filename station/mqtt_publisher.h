// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the station tells the broker: each queued reading at QoS 1, in the order it was stored,
// leaving the queue only on the broker's acknowledgement; the station's status with `offline` as
// its last will; each sensor's availability; Home Assistant's discovery configs, again whenever
// Home Assistant comes online, and removed for a sensor no longer configured; the statistics.

#include "station/config.h"
#include "station/mqtt_link.h"
#include "station/reading_queue.h"

#include <QObject>
#include <QTimer>
#include <deque>
#include <map>
#include <memory>
#include <set>

namespace station {

// The queue's consumer the broker is.
inline constexpr const char* kMqttConsumer = "mqtt";

// The topics and payloads, apart from the connection, so that they are tested on their own.
namespace topics {
QString reading(const StationConfig& config, const QString& line, std::uint8_t address);
QString status(const StationConfig& config);
QString availability(const StationConfig& config, const QString& line, std::uint8_t address);
QString stats(const StationConfig& config, const QString& line, std::uint8_t address);
// "<name>_<line>_<address>_moisture" and "..._temperature".
QString objectId(const StationConfig& config, const QString& line, std::uint8_t address,
                 const char* quantity);
QString discoveryConfig(const StationConfig& config, const QString& objectId);
QString discoveryStatus(const StationConfig& config);
QByteArray readingPayload(const QueuedReading& reading);
QByteArray discoveryPayload(const StationConfig& config, const QString& line, std::uint8_t address,
                            const char* quantity);
} // namespace topics

class MqttPublisher : public QObject
{
    Q_OBJECT

public:
    // `stateFolder` keeps what discovery announced.
    MqttPublisher(const StationConfig& config, const QByteArray& password, ReadingQueue& queue,
                  const QString& stateFolder, QObject* parent = nullptr);
    ~MqttPublisher() override;

    void start();
    // Publishes `offline` and ends the connection, waiting up to `timeoutMs` for both.
    void stop(int timeoutMs);
    bool isConnected() const { return m_connected; }
    // A new configuration with the same broker: the sensors announced again (removed ones removed).
    void reconfigure(const StationConfig& config);
    // Whether the broker settings differ, so that a new publisher is needed.
    static bool sameBroker(const MqttConfig& a, const MqttConfig& b, const QString& nameA,
                           const QString& nameB);

    void setAvailability(const QString& line, std::uint8_t address, bool online);
    void publishRetained(const QString& topic, const QByteArray& payload);

signals:
    void connectedChanged(bool connected, const QString& reason);

private:
    struct InFlight
    {
        int token = 0;
        std::uint64_t id = 0;
        bool delivered = false;
    };

    void connectNow();
    void onConnected();
    void onDown(const QString& reason);
    void onDelivered(int token);
    void onMessage(const QString& topic, const QByteArray& payload);
    void drain();
    void announce();
    void writeAnnounced();

    StationConfig m_config;
    QByteArray m_password;
    ReadingQueue& m_queue;
    QString m_announcedPath;
    std::unique_ptr<MqttLink> m_link;
    bool m_connected = false;
    bool m_stopping = false;
    bool m_everConnected = false;
    QTimer m_retry;
    int m_retryMs = 1000;
    std::deque<InFlight> m_inFlight;
    std::uint64_t m_sentUpTo = 0;
    std::map<std::pair<QString, int>, bool> m_availability;
    std::set<QString> m_announced; // object ids on the broker, as the state folder remembers
    std::set<int> m_removals;      // tokens of empty configs still on their way
    std::set<QString> m_removing;  // their object ids
    int m_offlineToken = -1;
    bool m_offlineDelivered = false;
};

} // namespace station
