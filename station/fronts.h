// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the station offers beside MQTT, set up from its configuration around the running service:
// each line's TCP fronts (made and ended with the line, so a reload that adds, changes or removes
// a line does the same to its fronts), the metrics for Prometheus, and the InfluxDB output as a
// consumer of the service's queue.

#include "station/influx_output.h"
#include "station/line_share.h"
#include "station/metrics_board.h"
#include "station/metrics_server.h"
#include "station/tcp_front.h"

#include <QObject>
#include <map>
#include <memory>
#include <vector>

namespace station {

class Line;
class Service;

class Fronts : public QObject
{
    Q_OBJECT

public:
    // Made before the service starts, so that it sees the lines the start makes.
    explicit Fronts(Service& service, QObject* parent = nullptr);
    ~Fronts() override;

    // After the service started: the metrics server and the InfluxDB output. False with the
    // reason when a listener cannot be had or the password file cannot be read.
    bool start(QString& error);

    const MetricsBoard* metrics() const { return m_board.get(); }
    // The fronts of a line, for tests: null when it has none of that kind.
    TcpFront* front(const QString& line, FrontSettings::Protocol protocol) const;

private:
    struct LineFrontSet
    {
        std::unique_ptr<LineShare> share;
        std::vector<std::unique_ptr<TcpFront>> fronts;
    };

    void onLineStarted(Line* line);
    void onLineStopping(Line* line);

    Service& m_service;
    std::unique_ptr<MetricsBoard> m_board;
    std::unique_ptr<MetricsServer> m_metricsServer;
    std::unique_ptr<InfluxOutput> m_influx;
    std::map<QString, LineFrontSet> m_lines;
};

} // namespace station
