// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/fronts.h"

#include "station/journal.h"
#include "station/secret_file.h"
#include "station/service.h"

#include <algorithm>

namespace station {

namespace {

// Ties the TCP fronts, the metrics and the InfluxDB output to a running service. The constructor
// subscribes to the service's line signals, so it must run before lines start, while start()
// brings up the parts that serve the whole station. From then on the signals drive the rest: a
// starting line gets its board connections and its listeners, and a stopping line loses its
// listeners and its metrics. The board is filled by the line signals and read by the metrics
// server.
QString protocolName(FrontSettings::Protocol protocol)
{
    return protocol == FrontSettings::Protocol::ModbusTcp ? QStringLiteral("Modbus TCP")
                                                          : QStringLiteral("RTU over TCP");
}

} // namespace

Fronts::Fronts(Service& service, QObject* parent) : QObject(parent), m_service(service)
{
    // Made here and not in start(), because onLineStarted connects a line to the board only if the
    // board exists, and lines start before start() is called.
    if (service.config().fronts.metrics)
        m_board = std::make_unique<MetricsBoard>(service.config().name);
    connect(&service, &Service::lineStarted, this, &Fronts::onLineStarted);
    connect(&service, &Service::lineStopping, this, &Fronts::onLineStopping);
}

Fronts::~Fronts() = default;

// On failure, parts already brought up stay held by this object until it is destroyed; a failing
// password file, for one, comes after the metrics server is listening.
bool Fronts::start(QString& error)
{
    const StationConfig& config = m_service.config();
    if (config.fronts.metrics) {
        m_metricsServer = std::make_unique<MetricsServer>(*m_board, *config.fronts.metrics);
        if (!m_metricsServer->start()) {
            error = QStringLiteral("metrics on %1:%2: %3")
                        .arg(config.fronts.metrics->host)
                        .arg(config.fronts.metrics->port)
                        .arg(m_metricsServer->error());
            return false;
        }
        logLine(Priority::Notice, QStringLiteral("metrics for Prometheus on %1:%2/metrics")
                                      .arg(config.fronts.metrics->host)
                                      .arg(m_metricsServer->port()));
    }
    if (config.fronts.influxdb) {
        // A copy, so that the password read from the file goes to the output and not into the
        // service's configuration.
        InfluxSettings settings = *config.fronts.influxdb;
        if (!settings.passwordFile.isEmpty() &&
            !readSecretFile(settings.passwordFile, settings.password, error))
            return false;
        // The callbacks below keep this reference, so the service's queue must outlive m_influx.
        ReadingQueue& queue = m_service.queue();
        const QString consumer = QString::fromLatin1(kInfluxConsumer);
        InfluxSource source;
        // Copies the queue's readings into the output's own type. Reading does not acknowledge:
        // that is a separate call, so unacknowledged readings can be asked for again.
        source.readAfter = [&queue](std::uint64_t after, std::size_t max) {
            std::vector<InfluxReading> readings;
            for (const QueuedReading& r : queue.readAfter(after, max))
                readings.push_back({r.id, r.line, r.address, r.timeMs, r.moisture, r.temperature});
            return readings;
        };
        // The position is kept by the queue under the consumer's name, not in this object.
        source.acknowledged = [&queue, consumer] { return queue.acknowledged(consumer); };
        source.acknowledge = [&queue, consumer](std::uint64_t id) { queue.acknowledge(consumer, id); };
        m_influx = std::make_unique<InfluxOutput>(config.name, settings, source);
        connect(&m_service, &Service::readingStored, m_influx.get(), &InfluxOutput::readingsWaiting);
        // What waited in the queue from before goes first.
        m_influx->readingsWaiting();
    }
    return true;
}

// Also null for a front that is configured but could not listen. The pointer stays owned here and
// ends with its line.
TcpFront* Fronts::front(const QString& line, FrontSettings::Protocol protocol) const
{
    const auto it = m_lines.find(line);
    if (it == m_lines.end())
        return nullptr;
    for (const auto& front : it->second.fronts)
        if (front->protocol() == protocol)
            return front.get();
    return nullptr;
}

void Fronts::onLineStarted(Line* line)
{
    const LineConfig& config = line->config();
    const QString name = config.name;
    if (m_board) {
        connect(line, &Line::pollEnded, this, [this](const PollOutcome& outcome) {
            // The outcome holds the response time beside the transaction, and the board takes just
            // the transaction, so the time is put into a copy.
            modbus::Transaction t = outcome.transaction;
            t.responseUs = outcome.responseUs;
            m_board->noteTransaction(outcome.line, outcome.address, t);
        });
        connect(line, &Line::readingDecoded, this, [this](const StationReading& r) {
            m_board->noteReading(r.line, r.address, r.moisture, r.temperature, r.time);
        });
    }
    std::vector<FrontSettings> wanted;
    for (const auto& front : {config.fronts.modbusTcp, config.fronts.rtuOverTcp})
        if (front)
            wanted.push_back(*front);
    // Returns before touching m_lines, so a line without fronts has no entry there.
    if (wanted.empty())
        return;
    SharedLine shared;
    shared.name = name;
    // Holds the bare line pointer, so the share and its fronts must be gone before the line is;
    // onLineStopping sees to that.
    shared.send = [line](const modbus::Expectation& e, modbus::AsyncMaster::Done done) {
        line->submit(e, std::move(done));
    };
    const std::vector<std::uint8_t> stations = config.stations;
    shared.hasStation = [stations](std::uint8_t address) {
        // Address 0 is the broadcast, which no sensor answers, so it counts as absent even if it
        // were listed.
        return address != 0 && std::find(stations.begin(), stations.end(), address) != stations.end();
    };
    LineFrontSet& set = m_lines[name];
    // The share comes first because each front refers to it. In LineFrontSet it is declared before
    // the fronts, so it is also destroyed after them.
    set.share = std::make_unique<LineShare>(shared);
    for (const FrontSettings& settings : wanted) {
        auto front = std::make_unique<TcpFront>(*set.share, settings);
        if (!front->listen()) {
            logLine(Priority::Error, QStringLiteral("line %1: %2 on %3:%4 cannot listen: %5")
                                         .arg(name, protocolName(settings.protocol), settings.host)
                                         .arg(settings.port)
                                         .arg(front->error()));
            // One front's failure costs neither the line nor its other front, unlike a failed
            // metrics listener, which makes start() return false. The unused front is destroyed
            // here.
            continue;
        }
        logLine(Priority::Notice, QStringLiteral("line %1: %2 on %3:%4%5")
                                      .arg(name, protocolName(settings.protocol), settings.host)
                                      .arg(front->port())
                                      .arg(settings.writes ? QStringLiteral(", writes allowed") : QString()));
        set.fronts.push_back(std::move(front));
    }
}

void Fronts::onLineStopping(Line* line)
{
    const QString name = line->config().name;
    // Fronts go before their line: a client's request under way is not answered.
    m_lines.erase(name);
    // Clears each sensor of the line from the board, so that a removed line does not go on showing
    // its last values. The line's configuration is read here, so the line must still exist.
    if (m_board)
        for (const std::uint8_t address : line->config().stations)
            m_board->forget(name, address);
}

} // namespace station
