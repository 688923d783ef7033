// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/mqtt_publisher.h"

#include "core/logging/row_format.h"
#include "core/numbers/number_rules.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace station {

namespace {

// Readings handed to the client and not yet acknowledged, at most.
constexpr std::size_t kWindow = 64;
constexpr int kLongestRetryMs = 10000;

// The common stem of a sensor's topics: base topic soil, station north, line bus1 and address 3
// give soil/north/bus1/3. Availability and stats hang below it.
QString sensorPath(const StationConfig& config, const QString& line, std::uint8_t address)
{
    return QStringLiteral("%1/%2/%3/%4").arg(config.mqtt.baseTopic, config.name, line).arg(address);
}

} // namespace

namespace topics {

QString reading(const StationConfig& config, const QString& line, std::uint8_t address)
{
    return sensorPath(config, line, address);
}

QString status(const StationConfig& config)
{
    return QStringLiteral("%1/%2/status").arg(config.mqtt.baseTopic, config.name);
}

QString availability(const StationConfig& config, const QString& line, std::uint8_t address)
{
    return sensorPath(config, line, address) + QStringLiteral("/availability");
}

QString stats(const StationConfig& config, const QString& line, std::uint8_t address)
{
    return sensorPath(config, line, address) + QStringLiteral("/stats");
}

// An id such as north_bus1_3_moisture names the discovery topic and the entity, and is what the
// announced file lists. With another form, ids from earlier runs would no longer match and would
// be removed as stale.
QString objectId(const StationConfig& config, const QString& line, std::uint8_t address, const char* quantity)
{
    return QStringLiteral("%1_%2_%3_%4").arg(config.name, line).arg(address).arg(QLatin1String(quantity));
}

QString discoveryConfig(const StationConfig& config, const QString& objectId)
{
    return QStringLiteral("%1/sensor/%2/config").arg(config.mqtt.discoveryPrefix, objectId);
}

QString discoveryStatus(const StationConfig& config)
{
    return config.mqtt.discoveryPrefix + QStringLiteral("/status");
}

QByteArray readingPayload(const QueuedReading& reading)
{
    // The number rules of the read-outs: one decimal.
    const QString time = logging::timestampText(QDateTime::fromMSecsSinceEpoch(reading.timeMs, Qt::UTC));
    // Put together as text to keep the fixed decimal: a QJsonObject would write 21.0 as 21.
    return QStringLiteral("{\"time\":\"%1\",\"seq\":%2,\"moisture\":%3,\"temperature\":%4}")
        .arg(time)
        .arg(reading.seq)
        .arg(num::format(reading.moisture, num::Pattern::OneDecimal),
             num::format(reading.temperature, num::Pattern::OneDecimal))
        .toUtf8();
}

QByteArray discoveryPayload(const StationConfig& config, const QString& line, std::uint8_t address,
                            const char* quantity)
{
    // Any quantity other than moisture is described as temperature; announce() passes just these
    // two.
    const bool moisture = QLatin1String(quantity) == QLatin1String("moisture");
    const QString id = objectId(config, line, address, quantity);
    const QString device = QStringLiteral("%1_%2_%3").arg(config.name, line).arg(address);
    QJsonObject o;
    o[QStringLiteral("name")] = moisture ? QStringLiteral("Moisture") : QStringLiteral("Temperature");
    o[QStringLiteral("unique_id")] = QStringLiteral("tr58h61_") + id;
    o[QStringLiteral("object_id")] = id;
    // Both quantities of a sensor carry the same identifier, so Home Assistant shows them as one
    // device.
    o[QStringLiteral("device")] = QJsonObject{
        {QStringLiteral("identifiers"), QJsonArray{QStringLiteral("tr58h61_") + device}},
        {QStringLiteral("name"), QStringLiteral("%1 %2 %3").arg(config.name, line).arg(address)},
        {QStringLiteral("model"), QStringLiteral("TR58H61")},
    };
    o[QStringLiteral("device_class")] = moisture ? QStringLiteral("moisture") : QStringLiteral("temperature");
    o[QStringLiteral("state_class")] = QStringLiteral("measurement");
    o[QStringLiteral("unit_of_measurement")] = moisture ? QStringLiteral("%") : QString::fromUtf8("°C");
    o[QStringLiteral("state_topic")] = reading(config, line, address);
    o[QStringLiteral("value_template")] = moisture ? QStringLiteral("{{ value_json.moisture }}")
                                                   : QStringLiteral("{{ value_json.temperature }}");
    o[QStringLiteral("availability")] = QJsonArray{
        QJsonObject{{QStringLiteral("topic"), status(config)}},
        QJsonObject{{QStringLiteral("topic"), availability(config, line, address)}},
    };
    // The entity counts as available only while both topics say online. When the station's last
    // will sets its status to offline, its sensors go unavailable with it, although their own
    // retained topics may still say online.
    o[QStringLiteral("availability_mode")] = QStringLiteral("all");
    o[QStringLiteral("payload_available")] = QStringLiteral("online");
    o[QStringLiteral("payload_not_available")] = QStringLiteral("offline");
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace topics

MqttPublisher::MqttPublisher(const StationConfig& config, const QByteArray& password, ReadingQueue& queue,
                             const QString& stateFolder, QObject* parent)
    : QObject(parent), m_config(config), m_password(password), m_queue(queue),
      m_announcedPath(QDir(stateFolder).filePath(QStringLiteral("announced")))
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &MqttPublisher::connectNow);
    // A new reading is sent at once if the window has room; while the link is down, drain()
    // returns and the reading waits in the queue.
    connect(&m_queue, &ReadingQueue::appended, this, &MqttPublisher::drain);
    // The ids announced by earlier runs, one to a line. They let announce() remove a sensor that
    // left the configuration while the station was not running. Without the file the set starts
    // empty.
    QFile announced(m_announcedPath);
    if (announced.open(QIODevice::ReadOnly))
        for (const QByteArray& id : announced.readAll().split('\n'))
            if (!id.isEmpty())
                m_announced.insert(QString::fromUtf8(id));
}

MqttPublisher::~MqttPublisher() = default;

// Compares what the link is built from, with the base topic and the station's name, since both
// stand in the last will's topic. The password file is compared by its path. Discovery settings
// are left out, as the connection does not depend on them.
bool MqttPublisher::sameBroker(const MqttConfig& a, const MqttConfig& b, const QString& nameA,
                               const QString& nameB)
{
    return nameA == nameB && a.host == b.host && a.port == b.port && a.baseTopic == b.baseTopic &&
           a.clientId == b.clientId && a.username == b.username && a.passwordFile == b.passwordFile &&
           a.tls.enabled == b.tls.enabled && a.tls.caFile == b.tls.caFile &&
           a.tls.certFile == b.tls.certFile && a.tls.keyFile == b.tls.keyFile && a.keepAliveS == b.keepAliveS;
}

void MqttPublisher::start()
{
    // A broker drops the older of two connections with the same client id, so the default carries
    // the station's name to keep stations apart.
    const QString clientId = m_config.mqtt.clientId.isEmpty()
                                 ? QStringLiteral("tr58h61-station-") + m_config.name
                                 : m_config.mqtt.clientId;
    // The will has the same topic that onConnected() sets to online, so the broker replaces that
    // value itself when the station vanishes.
    m_link =
        std::make_unique<MqttLink>(m_config.mqtt, clientId, m_password,
                                   MqttLink::Will{topics::status(m_config), QByteArrayLiteral("offline")});
    connect(m_link.get(), &MqttLink::connected, this, &MqttPublisher::onConnected);
    connect(m_link.get(), &MqttLink::connectFailed, this, &MqttPublisher::onDown);
    connect(m_link.get(), &MqttLink::lost, this, &MqttPublisher::onDown);
    connect(m_link.get(), &MqttLink::delivered, this, &MqttPublisher::onDelivered);
    connect(m_link.get(), &MqttLink::messageReceived, this, &MqttPublisher::onMessage);
    // Comes after the connects above, because the outcome of the attempt is told only by these
    // signals.
    connectNow();
}

void MqttPublisher::connectNow()
{
    QString error;
    // An attempt refused at once emits no signal from the link, so the retry is set up from here.
    if (!m_link->connectToBroker(error))
        onDown(error);
}

void MqttPublisher::onConnected()
{
    if (m_stopping)
        return;
    m_connected = true;
    m_retryMs = 1000;
    m_inFlight.clear();
    // Sending resumes from the queue's acknowledged mark, not from the last reading sent. With 40
    // acknowledged and 52 sent, it goes on after 40: the broker may get some readings twice, but
    // none is skipped.
    m_sentUpTo = m_queue.acknowledged(QString::fromLatin1(kMqttConsumer));
    m_link->publish(topics::status(m_config), QByteArrayLiteral("online"), true);
    // Changes made while the link was down were only recorded in the map, so all states are sent
    // again.
    for (const auto& [key, online] : m_availability)
        m_link->publish(topics::availability(m_config, key.first, static_cast<std::uint8_t>(key.second)),
                        online ? QByteArrayLiteral("online") : QByteArrayLiteral("offline"), true);
    if (m_config.mqtt.discovery) {
        // Needed after each connect, because a clean session keeps no subscriptions.
        m_link->subscribe(topics::discoveryStatus(m_config));
        announce();
    }
    emit connectedChanged(true, QString());
    drain();
}

void MqttPublisher::onDown(const QString& reason)
{
    const bool was = m_connected;
    m_connected = false;
    m_inFlight.clear();
    // Removals not yet confirmed are forgotten here, but their ids are still in m_announced, so
    // the next announce() sends them again.
    m_removals.clear();
    m_removing.clear();
    if (m_stopping)
        return;
    // Tells of a lost connection, or of a first attempt that failed, and stays silent on the
    // failed retries that follow. The flag is set by that first failure too, not only by a
    // connection.
    if (was || !m_everConnected) {
        m_everConnected = true;
        emit connectedChanged(false, reason);
    }
    // The wait is used before it is doubled: after a connection that was up, 1000, 2000, 4000 and
    // 8000 ms, then 10000 ms for each further try.
    m_retry.start(m_retryMs);
    m_retryMs = std::min(m_retryMs * 2, kLongestRetryMs);
}

void MqttPublisher::drain()
{
    if (!m_connected || m_stopping)
        return;
    // Keeps at most kWindow readings waiting for the broker: with 60 in flight, the next batch
    // asks for 4. onDelivered() calls again as room appears.
    while (m_inFlight.size() < kWindow) {
        const std::vector<QueuedReading> batch = m_queue.readAfter(m_sentUpTo, kWindow - m_inFlight.size());
        if (batch.empty())
            return;
        for (const QueuedReading& reading : batch) {
            const int token = m_link->publish(topics::reading(m_config, reading.line, reading.address),
                                              topics::readingPayload(reading), false);
            if (token < 0)
                return; // the connection went; it says so itself
            // delivered() arrives as a queued call on this thread, so the entry is in the list
            // before its token can be looked up, even when the broker answers at once. The mark
            // moves only after the hand-over, so a refused reading is read again later.
            m_inFlight.push_back({token, reading.id, false});
            m_sentUpTo = reading.id;
        }
    }
}

void MqttPublisher::onDelivered(int token)
{
    if (token == m_offlineToken)
        m_offlineDelivered = true;
    // The list is written when the last removal is confirmed. Until then the file still names the
    // old ids, so a restart would try the removals again.
    if (m_removals.erase(token) && m_removals.empty())
        writeAnnounced();
    for (InFlight& f : m_inFlight)
        if (f.token == token)
            f.delivered = true;
    // The queue's mark moves over what the broker has, in the order it was sent.
    std::uint64_t acknowledged = 0;
    // Only an unbroken run from the front counts. If 8 and 9 are confirmed before 7, nothing
    // moves; once 7 comes, all three leave and the mark goes straight to 9.
    while (!m_inFlight.empty() && m_inFlight.front().delivered) {
        acknowledged = m_inFlight.front().id;
        m_inFlight.pop_front();
    }
    // Zero means that the oldest reading is still waiting, so a reading's id must be above zero.
    if (acknowledged > 0) {
        m_queue.acknowledge(QString::fromLatin1(kMqttConsumer), acknowledged);
        drain();
    }
}

void MqttPublisher::onMessage(const QString& topic, const QByteArray& payload)
{
    // Home Assistant came (back) online and has forgotten what it was told.
    if (topic == topics::discoveryStatus(m_config) && payload.trimmed() == "online" && m_connected)
        announce();
}

// Publishes a retained discovery entry for both quantities of each configured sensor, then clears
// the entries of ids announced before and no longer configured. Does nothing while disconnected;
// onConnected() calls it again.
void MqttPublisher::announce()
{
    if (!m_connected || !m_config.mqtt.discovery)
        return;
    std::set<QString> current;
    for (const LineConfig& line : m_config.lines) {
        for (const std::uint8_t address : line.stations) {
            for (const char* quantity : {"moisture", "temperature"}) {
                const QString id = topics::objectId(m_config, line.name, address, quantity);
                current.insert(id);
                m_link->publish(topics::discoveryConfig(m_config, id),
                                topics::discoveryPayload(m_config, line.name, address, quantity), true);
            }
        }
    }
    // Tokens of an earlier round are dropped, as its unconfirmed ids are still in m_announced and
    // get a new removal below.
    m_removals.clear();
    m_removing.clear();
    for (const QString& id : m_announced) {
        if (current.count(id))
            continue;
        // An empty retained config removes the entity from Home Assistant.
        const int token = m_link->publish(topics::discoveryConfig(m_config, id), QByteArray(), true);
        // A removal that could not be handed over is not noted, so its id stays in m_announced for
        // the next round.
        if (token >= 0) {
            m_removals.insert(token);
            m_removing.insert(id);
        }
    }
    for (const QString& id : current)
        m_announced.insert(id);
    // With no removal to wait for, the list is written now; otherwise onDelivered() does it.
    if (m_removals.empty())
        writeAnnounced();
}

// Drops the ids whose removal is confirmed and saves the rest. QSaveFile replaces the old file
// only at commit, so an interrupted write leaves the former list whole.
void MqttPublisher::writeAnnounced()
{
    for (const QString& id : m_removing)
        m_announced.erase(id);
    m_removing.clear();
    QSaveFile file(m_announcedPath);
    if (!file.open(QIODevice::WriteOnly))
        return;
    for (const QString& id : m_announced)
        file.write(id.toUtf8() + '\n');
    file.commit();
}

void MqttPublisher::reconfigure(const StationConfig& config)
{
    // The link keeps the host, login and last will it was made with; a change in those, which
    // sameBroker() detects, is not taken up here.
    m_config = config;
    announce();
}

void MqttPublisher::setAvailability(const QString& line, std::uint8_t address, bool online)
{
    // Recorded even while disconnected, for onConnected() to send.
    m_availability[{line, address}] = online;
    if (m_connected)
        m_link->publish(topics::availability(m_config, line, address),
                        online ? QByteArrayLiteral("online") : QByteArrayLiteral("offline"), true);
}

// Unlike an availability, a payload given while disconnected is dropped and not sent later.
void MqttPublisher::publishRetained(const QString& topic, const QByteArray& payload)
{
    if (m_connected)
        m_link->publish(topic, payload, true);
}

void MqttPublisher::stop(int timeoutMs)
{
    m_retry.stop();
    if (!m_link)
        return;
    if (m_connected) {
        // A broker discards the will on an orderly disconnect, so offline has to be published
        // outright. The flag is cleared first; the loop below processes events so that the queued
        // delivered() can reach onDelivered() and set it. A token of -1 skips the wait.
        m_offlineDelivered = false;
        m_offlineToken = m_link->publish(topics::status(m_config), QByteArrayLiteral("offline"), true);
        QElapsedTimer clock;
        clock.start();
        // The broker must have it before the connection ends; the will covers a failure.
        while (m_offlineToken >= 0 && !m_offlineDelivered && m_connected && clock.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    // Set only after the wait, in which readings may still go out. From here on drain() sends
    // nothing and onDown() starts no retry.
    m_stopping = true;
    // Half the time allowed, but at least 100 ms: 3000 gives 1500, 150 gives 100.
    m_link->disconnectFromBroker(std::max(100, timeoutMs / 2));
    // Last, so that acknowledgements which came in during the wait have already moved the queue's
    // mark.
    m_queue.flush();
}

} // namespace station
