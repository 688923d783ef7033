// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// /metrics for Prometheus over HTTP, served by libmicrohttpd on its own thread: each scrape
// renders the board under the board's mutex (MetricsBoard::exposition), so the station's event
// thread is never waited on and never touched from here. A client outside the allow list is
// refused when it connects; connections are few and short-lived.

#include "station/client_allow.h"

#include <QString>
#include <cstdint>

struct MHD_Daemon;

namespace station {

class MetricsBoard;

struct MetricsSettings
{
    QString host = QStringLiteral("127.0.0.1");
    std::uint16_t port = 9108; // 0: any free port (tests)
    ClientAllow allow;
};

class MetricsServer
{
public:
    MetricsServer(const MetricsBoard& board, MetricsSettings settings);
    ~MetricsServer();
    MetricsServer(const MetricsServer&) = delete;
    MetricsServer& operator=(const MetricsServer&) = delete;

    // Starts serving; false with error() set when the address cannot be had.
    bool start();
    void stop();
    QString error() const { return m_error; }
    std::uint16_t port() const { return m_port; }

private:
    const MetricsBoard& m_board;
    MetricsSettings m_settings;
    MHD_Daemon* m_daemon = nullptr;
    QString m_error;
    std::uint16_t m_port = 0;
};

} // namespace station
