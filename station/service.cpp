// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/service.h"

#include "core/logging/row_format.h"
#include "core/text/translated.h"
#include "station/journal.h"
#include "station/secret_file.h"
#include "station/systemd_notify.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace station {

namespace {

// Moves readings from the lines to the disk queue and from there to the consumers, driven by
// signals and timers. A line's decoded reading is appended to m_queue, and the queue's own signal
// is passed on as readingStored; the MQTT publisher works on the same queue. start() brings up the
// queue, then the publisher, then the lines, while stop() takes the lines down first and flushes
// the queue last. reload() compares m_config with the file read anew and restarts only the lines
// that differ. The counters leave the process as retained messages and as status.json, which
// writeStatus() replaces and statusText() formats.
constexpr int kStatusEveryMs = 2000;
constexpr int kStopTimeoutMs = 3000;

// Decides in reload() whether a running line may stay: a false here stops it and starts it again,
// with its counters forgotten. A setting missing from this comparison would not take effect on a
// running line. The offline limits come in separately because they are worked out from the
// station's configuration as well as the line's. The names are not compared, as the pair was found
// by name.
bool sameLine(const LineConfig& a, const LineConfig& b, int offlineA, int offlineB)
{
    return a.device == b.device && a.tcpHost == b.tcpHost && a.tcpPort == b.tcpPort && a.baud == b.baud &&
           a.intervalMs == b.intervalMs && a.stations == b.stations && a.timeoutMs == b.timeoutMs &&
           a.retries == b.retries && offlineA == offlineB && a.offlineIntervalMs == b.offlineIntervalMs &&
           a.fronts == b.fronts;
}

// Converts the configured megabytes to the queue's bound in bytes: 64 gives 67108864.
std::int64_t queueBytes(const StationConfig& config)
{
    return static_cast<std::int64_t>(config.queueMaxMb * 1024 * 1024);
}

QString sensorName(const QString& line, std::uint8_t address)
{
    return QStringLiteral("%1/%2").arg(line).arg(address);
}

} // namespace

QString stateFolderFor(const StationConfig& config)
{
    if (!config.stateDirectory.isEmpty())
        return config.stateDirectory;
    // systemd's StateDirectory= gives the folder, made and owned by the service's user.
    const QString fromSystemd = qEnvironmentVariable("STATE_DIRECTORY").section(QLatin1Char(':'), 0, 0);
    // systemd separates several state directories with colons, and the first one is taken. A
    // variable that is unset or empty leads to the default folder.
    return fromSystemd.isEmpty() ? QString::fromLatin1(kDefaultStateDirectory) : fromSystemd;
}

QString statusFilePath(const QString& stateFolder)
{
    return QDir(stateFolder).filePath(QStringLiteral("status.json"));
}

// Works from the file alone, without contact to the service. stop() removes that file, so a failed
// open hints that the service is not running. Content that is not a JSON object gives empty texts
// and zeros, not an error.
bool statusText(const QString& stateFolder, QString& text, QString& error)
{
    QFile file(statusFilePath(stateFolder));
    if (!file.open(QIODevice::ReadOnly)) {
        error = text::translated("Station", "%1: %2 (is the service running?)")
                    .arg(file.fileName(), file.errorString());
        return false;
    }
    const QJsonObject s = QJsonDocument::fromJson(file.readAll()).object();
    QStringList out;
    out << text::translated("Station", "station %1, written %2, pid %3")
               .arg(s[QStringLiteral("name")].toString(), s[QStringLiteral("time")].toString())
               .arg(s[QStringLiteral("pid")].toInteger());
    const QJsonObject queue = s[QStringLiteral("queue")].toObject();
    out << text::translated("Station", "broker %1; queue %2 readings to send, %3 bytes, %4 dropped")
               .arg(s[QStringLiteral("broker")].toString())
               .arg(queue[QStringLiteral("pending")].toInteger())
               .arg(queue[QStringLiteral("bytes")].toInteger())
               .arg(queue[QStringLiteral("dropped")].toInteger());
    // The widths here and in the rows below must stay the same for the columns to line up. A
    // negative width aligns to the left, and a width is a minimum: longer text is not cut.
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11")
               .arg(QStringLiteral("line"), -10)
               .arg(QStringLiteral("addr"), 4)
               .arg(QStringLiteral("state"), -8)
               .arg(QStringLiteral("answered"), 9)
               .arg(QStringLiteral("timeouts"), 9)
               .arg(QStringLiteral("crc"), 6)
               .arg(QStringLiteral("except"), 6)
               .arg(QStringLiteral("foreign"), 7)
               .arg(QStringLiteral("echoes"), 6)
               .arg(QStringLiteral("median_ms"), 9)
               .arg(QStringLiteral("p99_ms"), 8);
    for (const QJsonValue& lineValue : s[QStringLiteral("lines")].toArray()) {
        const QJsonObject line = lineValue.toObject();
        for (const QJsonValue& stationValue : line[QStringLiteral("stations")].toArray()) {
            const QJsonObject st = stationValue.toObject();
            // A response time that is missing or null shows as "-", so that it is not taken for a
            // measured 0.00; a value of 12.5 shows as "12.50".
            const auto ms = [](const QJsonValue& v) {
                return v.isDouble() ? QString::number(v.toDouble(), 'f', 2) : QStringLiteral("-");
            };
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11")
                       .arg(line[QStringLiteral("name")].toString() +
                                (line[QStringLiteral("open")].toBool()
                                     ? QString()
                                     : text::translated("Station", "(lost)")),
                            -10)
                       .arg(st[QStringLiteral("address")].toInt(), 4)
                       .arg(st[QStringLiteral("state")].toString(), -8)
                       .arg(st[QStringLiteral("answered")].toInteger(), 9)
                       .arg(st[QStringLiteral("timeouts")].toInteger(), 9)
                       .arg(st[QStringLiteral("crc_errors")].toInteger(), 6)
                       .arg(st[QStringLiteral("exceptions")].toInteger(), 6)
                       .arg(st[QStringLiteral("foreign_answers")].toInteger(), 7)
                       .arg(st[QStringLiteral("echoes")].toInteger(), 6)
                       .arg(ms(st[QStringLiteral("response_median_ms")]), 9)
                       .arg(ms(st[QStringLiteral("response_p99_ms")]), 8);
        }
    }
    text = out.join(QLatin1Char('\n')) + QLatin1Char('\n');
    return true;
}

// Fixes the state folder for the life of the object, and only connects: the timers run from
// start() on. The queue's signals are connected before it is opened, so nothing it reports while
// opening goes unheard.
Service::Service(const QString& configPath, const StationConfig& config, QObject* parent)
    : QObject(parent), m_configPath(configPath), m_config(config), m_stateFolder(stateFolderFor(config))
{
    connect(&m_statsTimer, &QTimer::timeout, this, &Service::publishStats);
    connect(&m_statusTimer, &QTimer::timeout, this, &Service::writeStatus);
    // The watchdog is fed from the loop that polls: a loop that hangs feeds it no more.
    connect(&m_watchdog, &QTimer::timeout, this, [] { notifyWatchdog(); });
    connect(&m_queue, &ReadingQueue::dropped, this, [](std::uint64_t count) {
        logLine(Priority::Warning,
                text::translated("Station", "queue full: the %1 oldest readings not yet sent were dropped")
                    .arg(count));
    });
    connect(&m_queue, &ReadingQueue::appended, this, &Service::readingStored);
}

Service::~Service()
{
    // The publisher goes first, while the queue it was given still exists. The lines are cleared
    // by hand because m_statistics is declared after m_lines and would otherwise be destroyed
    // before them. After stop() the map is already empty, so lineStopping is not emitted a second
    // time.
    m_publisher.reset();
    for (auto& [name, line] : m_lines)
        emit lineStopping(line.get());
    m_lines.clear();
}

// The order matters: the publisher is built on the open queue, and a line may deliver readings and
// availability as soon as it runs. A failure of the queue or the publisher returns before any line
// or timer is started.
bool Service::start(QString& error)
{
    const auto maxBytes = queueBytes(m_config);
    QStringList consumers{QString::fromLatin1(kMqttConsumer)};
    if (m_config.fronts.influxdb)
        consumers << QString::fromLatin1(kInfluxConsumer);
    if (!m_queue.open(QDir(m_stateFolder).filePath(QStringLiteral("queue")), maxBytes, consumers, error))
        return false;
    if (m_queue.pending(QString::fromLatin1(kMqttConsumer)) > 0)
        logLine(Priority::Info,
                text::translated("Station", "%1 readings in the queue from before, to be sent first")
                    .arg(m_queue.pending(QString::fromLatin1(kMqttConsumer))));
    if (!startPublisher(error))
        return false;
    for (const LineConfig& line : m_config.lines)
        startLine(line);
    m_statsTimer.start(m_config.statsIntervalS * 1000);
    m_statusTimer.start(kStatusEveryMs);
    // Microseconds become a third of the period in milliseconds, so a feed may come late without
    // the watchdog expiring: 30000000 gives a feed every 10000 ms. The floor of 100 ms keeps a
    // very short period from flooding the loop. Zero means no watchdog, and the timer stays off.
    if (const std::uint64_t us = watchdogUs())
        m_watchdog.start(static_cast<int>(std::max<std::uint64_t>(us / 3000, 100)));
    // Written at once, so that the status can be read before the timer's first tick.
    writeStatus();
    // Needed for a configuration without lines, where no line's signal would ever lead to the
    // ready notice.
    checkReady();
    return true;
}

// Makes a new publisher, at the start and when a reload changes the broker. An unreadable password
// file fails before m_publisher is touched. Being unable to connect is no failure here: it arrives
// later through connectedChanged, and the queue keeps the readings meanwhile.
bool Service::startPublisher(QString& error)
{
    QByteArray password;
    if (!m_config.mqtt.passwordFile.isEmpty() && !readSecretFile(m_config.mqtt.passwordFile, password, error))
        return false;
    m_publisher = std::make_unique<MqttPublisher>(m_config, password, m_queue, m_stateFolder);
    const QString broker = QStringLiteral("%1:%2").arg(m_config.mqtt.host).arg(m_config.mqtt.port);
    // everConnected lives in the lambda and so belongs to this one publisher. It picks the
    // wording: until the first connection a failure reads "cannot be reached", after it "lost". A
    // publisher made by a reload begins with false again.
    connect(m_publisher.get(), &MqttPublisher::connectedChanged, this,
            [broker, everConnected = false](bool connected, const QString& reason) mutable {
                if (connected)
                    logLine(Priority::Notice, text::translated("Station", "broker %1 connected").arg(broker));
                else
                    logLine(
                        Priority::Warning,
                        (everConnected
                             ? text::translated("Station",
                                                "broker %1 lost: %2; readings are kept until it is back")
                             : text::translated("Station", "broker %1 cannot be reached: %2; readings are "
                                                           "kept until it can"))
                            .arg(broker, reason));
                everConnected = everConnected || connected;
            });
    m_publisher->start();
    // Each sensor's last known state, again for a new connection.
    for (const auto& [name, line] : m_lines)
        for (const std::uint8_t address : line->config().stations)
            if (const auto online = line->online(address))
                m_publisher->setAvailability(name, address, *online);
    return true;
}

// The caller makes sure that no line of this name is in m_lines, since the assignment below would
// destroy it without lineStopping.
void Service::startLine(const LineConfig& config)
{
    auto line = std::make_unique<Line>(config, m_config.offlineAfterFor(config));
    // The lambdas hold the plain pointer because the unique_ptr is moved into the map. Qt drops
    // the connections when the line is destroyed, so they cannot run with a dangling pointer.
    Line* l = line.get();
    const QString where =
        config.isTcp() ? QStringLiteral("%1:%2").arg(config.tcpHost).arg(config.tcpPort) : config.device;
    connect(l, &Line::opened, this, [this, l, where] {
        logLine(Priority::Notice, text::translated("Station", "line %1 open on %2").arg(l->name(), where));
        checkReady();
    });
    connect(l, &Line::openFailed, this, [this, l](const QString& reason) {
        logLine(Priority::Warning,
                text::translated("Station", "line %1 cannot be opened: %2; tried again every second")
                    .arg(l->name(), reason.simplified()));
        checkReady();
    });
    connect(l, &Line::lost, this, [l](const QString& reason) {
        logLine(Priority::Warning, text::translated("Station", "line %1 lost: %2").arg(l->name(), reason));
    });
    connect(l, &Line::stationAvailability, this, [this, l](std::uint8_t address, bool online) {
        const int misses = m_config.offlineAfterFor(l->config());
        logLine(online ? Priority::Notice : Priority::Warning,
                online ? text::translated("Station", "sensor %1 online").arg(sensorName(l->name(), address))
                       : text::translated("Station", "sensor %1 offline: no answer to %2 polls in a row")
                             .arg(sensorName(l->name(), address))
                             .arg(misses));
        // There is no publisher after a reload that failed to start a new one. The state is not
        // lost: startPublisher() asks each line for it again.
        if (m_publisher)
            m_publisher->setAvailability(l->name(), address, online);
    });
    connect(l, &Line::pollEnded, this, [this](const PollOutcome& outcome) { m_statistics.add(outcome); });
    connect(l, &Line::readingDecoded, this, &Service::onReading);
    // In the map, and with its signals connected, before start(): checkReady() goes through the
    // map and must find this line even if start() reports a result at once.
    m_lines[config.name] = std::move(line);
    l->start();
    emit lineStarted(l);
}

// Listeners are told while the line still exists, so they can let go of their pointer. `name` is
// used again after the erase and must therefore not refer to the map's own key; reload() passes
// names from its copy of the old configuration.
void Service::stopLine(const QString& name)
{
    const auto it = m_lines.find(name);
    if (it == m_lines.end())
        return;
    emit lineStopping(it->second.get());
    m_lines.erase(it);
    m_statistics.forgetLine(name);
}

// Sends nothing itself: a stored reading goes on through the queue's appended signal, and one the
// disk refused is not passed on. m_queueFailing limits the journal to one error when a run of
// failures begins and one notice when it ends, however many readings fail between.
void Service::onReading(const StationReading& reading)
{
    QString error;
    const auto stored = m_queue.append(reading.line, reading.address, reading.time.toMSecsSinceEpoch(),
                                       reading.moisture, reading.temperature, reading.raw, error);
    if (!stored) {
        if (!m_queueFailing)
            logLine(Priority::Error,
                    text::translated("Station", "a reading could not be stored: %1").arg(error));
        m_queueFailing = true;
    } else if (m_queueFailing) {
        m_queueFailing = false;
        logLine(Priority::Notice, text::translated("Station", "readings are stored again"));
    }
}

// Tells systemd once that the service is up, after every line has tried to open. A failed attempt
// counts too, so an unplugged device does not hold up the start. Called after each attempt;
// m_ready makes later calls do nothing.
void Service::checkReady()
{
    if (m_ready)
        return;
    for (const auto& [name, line] : m_lines)
        if (!line->triedOnce())
            return;
    // The lines are open (or being waited for) and the queue takes the readings, broker or not.
    m_ready = true;
    notifyReady(QStringLiteral("polling %1 lines").arg(m_lines.size()));
}

// Each way out ends in notifyReady(), because systemd regards the service as reloading until it
// hears that it is ready again.
void Service::reload()
{
    notifyReloading();
    const ConfigOutcome loaded = loadConfig(m_configPath);
    if (!loaded.config) {
        logLine(Priority::Error,
                text::translated("Station", "the configuration was not read again: %1; the running one stays")
                    .arg(loaded.error));
        notifyReady(QStringLiteral("polling %1 lines").arg(m_lines.size()));
        return;
    }
    // A copy, since m_config is overwritten next while the old lines are still needed for the
    // comparison.
    const StationConfig old = m_config;
    m_config = *loaded.config;
    // The queue's folder holds what is not yet sent: it moves only with a restart, and says so.
    if (m_config.stateDirectory != old.stateDirectory)
        logLine(
            Priority::Warning,
            text::translated("Station", "state_directory changed: the queue stays in %1 until the next start")
                .arg(m_stateFolder));
    // Keeps m_config in step with m_stateFolder, which does not change here. A later reload of the
    // same file therefore warns again.
    m_config.stateDirectory = old.stateDirectory;
    // Only for a changed bound, as setting a smaller one drops readings at once.
    if (m_config.queueMaxMb != old.queueMaxMb)
        m_queue.setMaxBytes(queueBytes(m_config));
    int added = 0, changed = 0, removed = 0;
    // All stops come before any start, so a device is released before another line opens it. If
    // line "a" is renamed to "b" on the same device, "a" is destroyed here and "b" started below,
    // counted as one removed and one added.
    for (const LineConfig& line : old.lines) {
        const LineConfig* now = m_config.findLine(line.name);
        if (!now) {
            stopLine(line.name);
            ++removed;
        } else if (!sameLine(line, *now, old.offlineAfterFor(line), m_config.offlineAfterFor(*now))) {
            stopLine(line.name);
            ++changed;
        }
    }
    // Whatever is absent from m_lines now is either new or was stopped above as changed. Only
    // names the old configuration did not have count as added, so a changed line is not counted
    // twice.
    for (const LineConfig& line : m_config.lines) {
        if (!m_lines.count(line.name)) {
            startLine(line);
            if (!old.findLine(line.name))
                ++added;
        }
    }
    if (MqttPublisher::sameBroker(old.mqtt, m_config.mqtt, old.name, m_config.name)) {
        m_publisher->reconfigure(m_config);
    } else {
        m_publisher->stop(kStopTimeoutMs);
        m_publisher.reset();
        QString error;
        if (!startPublisher(error))
            logLine(Priority::Error,
                    text::translated("Station", "the broker cannot be reached: %1").arg(error));
    }
    // Starting a running timer begins its interval afresh, with the new length.
    m_statsTimer.start(m_config.statsIntervalS * 1000);
    logLine(Priority::Notice,
            text::translated("Station", "configuration read again: %1 lines added, %2 changed, %3 removed")
                .arg(added)
                .arg(changed)
                .arg(removed));
    notifyReady(QStringLiteral("polling %1 lines").arg(m_lines.size()));
}

// With the lines gone first, no new reading reaches the queue while the publisher finishes. The
// flush comes after the publisher, so that acknowledgements arriving during its stop are written
// too. The status timer is stopped before the file is removed, or a later tick would bring the
// file back.
void Service::stop()
{
    notifyStopping();
    m_statsTimer.stop();
    m_statusTimer.stop();
    for (auto& [name, line] : m_lines)
        emit lineStopping(line.get());
    m_lines.clear();
    if (m_publisher)
        m_publisher->stop(kStopTimeoutMs);
    m_queue.flush();
    QFile::remove(statusFilePath(m_stateFolder));
}

// Covers only the sensors that have counters so far. The messages are retained, so a subscriber
// that joins later gets the last figures at once.
void Service::publishStats()
{
    if (!m_publisher)
        return;
    for (const auto& [key, counters] : m_statistics.stations()) {
        QJsonObject o = counters.json();
        o[QStringLiteral("time")] = logging::timestampText(QDateTime::currentDateTimeUtc());
        m_publisher->publishRetained(
            topics::stats(m_config, key.first, static_cast<std::uint8_t>(key.second)),
            QJsonDocument(o).toJson(QJsonDocument::Compact));
    }
}

void Service::writeStatus()
{
    QJsonObject s;
    s[QStringLiteral("name")] = m_config.name;
    s[QStringLiteral("time")] = logging::timestampText(QDateTime::currentDateTimeUtc());
    s[QStringLiteral("pid")] = static_cast<qint64>(QCoreApplication::applicationPid());
    s[QStringLiteral("broker")] = m_publisher && m_publisher->isConnected() ? QStringLiteral("connected")
                                                                            : QStringLiteral("not connected");
    // The pending count is that of the MQTT consumer alone; what another consumer still has to
    // fetch does not show here.
    const QString consumer = QString::fromLatin1(kMqttConsumer);
    s[QStringLiteral("queue")] =
        QJsonObject{{QStringLiteral("pending"), static_cast<qint64>(m_queue.pending(consumer))},
                    {QStringLiteral("bytes"), static_cast<qint64>(m_queue.sizeBytes())},
                    {QStringLiteral("dropped"), static_cast<qint64>(m_queue.droppedTotal())}};
    QJsonArray lines;
    for (const auto& [name, line] : m_lines) {
        QJsonArray stations;
        for (const std::uint8_t address : line->config().stations) {
            // A sensor without counters yet is listed with fresh ones, so the file names every
            // configured sensor from the start.
            const StationCounters* counters = m_statistics.find(name, address);
            QJsonObject st = counters ? counters->json() : StationCounters().json();
            st[QStringLiteral("address")] = address;
            const auto online = line->online(address);
            // Three states, because a sensor that has not been judged yet is neither online nor
            // offline.
            st[QStringLiteral("state")] = !online   ? QStringLiteral("unknown")
                                          : *online ? QStringLiteral("online")
                                                    : QStringLiteral("offline");
            stations.append(st);
        }
        lines.append(QJsonObject{{QStringLiteral("name"), name},
                                 {QStringLiteral("open"), line->isOpen()},
                                 {QStringLiteral("stations"), stations}});
    }
    s[QStringLiteral("lines")] = lines;
    // QSaveFile writes to a temporary file and puts it in place on commit, so a reader sees the
    // old status or the new one, not a half-written one. If the open fails, the previous file
    // stays.
    QSaveFile file(statusFilePath(m_stateFolder));
    // Counters only: readable by whoever may look at the service.
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(s).toJson());
        // Set before the commit, so the file already has mode 0644 when it appears under its name.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                            QFileDevice::ReadOther);
        file.commit();
    }
}

} // namespace station
