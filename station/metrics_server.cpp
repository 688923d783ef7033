// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/metrics_server.h"

#include "station/listen_socket.h"
#include "station/metrics_board.h"

#include <microhttpd.h>

#include <cstring>
#include <unistd.h>

namespace station {

namespace {

// Opens a listening socket and hands it to libmicrohttpd, whose thread calls allowClient for a new
// connection and answer for a request. answer receives the board as its context pointer and sends
// the rendered text for /metrics, or an error status, through reply. The daemon holds the board
// and the allow list by address, so both must stay alive until stop, which the destructor also
// calls.
constexpr unsigned kMostConnections = 16;
constexpr unsigned kMostPerClient = 4;
constexpr unsigned kIdleSeconds = 10;
constexpr const char* kContentType = "text/plain; version=0.0.4; charset=utf-8";

MHD_Result allowClient(void* allow, const sockaddr* address, socklen_t)
{
    return static_cast<const ClientAllow*>(allow)->allows(address) ? MHD_YES : MHD_NO;
}

MHD_Result reply(MHD_Connection* connection, unsigned status, const QByteArray& body, const char* type)
{
    // Copied because the body is the caller's temporary, gone before the library has sent the
    // response.
    MHD_Response* response = MHD_create_response_from_buffer(
        static_cast<std::size_t>(body.size()), const_cast<char*>(body.constData()), MHD_RESPMEM_MUST_COPY);
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, type);
    const MHD_Result result = MHD_queue_response(connection, status, response);
    // The queued response holds its own reference; this gives up only the one from its creation.
    MHD_destroy_response(response);
    return result;
}

MHD_Result answer(void* board, MHD_Connection* connection, const char* url, const char* method, const char*,
                  const char*, std::size_t* uploadSize, void** state)
{
    // The first call for a request only announces it; a GET carries no body to wait for.
    if (*state == nullptr) {
        *state = connection;
        return MHD_YES;
    }
    // Zero tells the library that the body data was taken. It is dropped, and the reply waits for
    // the call that brings no more.
    if (*uploadSize != 0) {
        *uploadSize = 0;
        return MHD_YES;
    }
    if (std::strcmp(url, "/metrics") != 0)
        return reply(connection, MHD_HTTP_NOT_FOUND, "Only /metrics is here.\n", "text/plain; charset=utf-8");
    if (std::strcmp(method, MHD_HTTP_METHOD_GET) != 0 && std::strcmp(method, MHD_HTTP_METHOD_HEAD) != 0)
        return reply(connection, MHD_HTTP_METHOD_NOT_ALLOWED, "GET only.\n", "text/plain; charset=utf-8");
    // HEAD takes this path as well: the library sends the headers and leaves out the body.
    return reply(connection, MHD_HTTP_OK, static_cast<const MetricsBoard*>(board)->exposition(),
                 kContentType);
}

} // namespace

MetricsServer::MetricsServer(const MetricsBoard& board, MetricsSettings settings)
    : m_board(board), m_settings(std::move(settings))
{
}

MetricsServer::~MetricsServer()
{
    stop();
}

bool MetricsServer::start()
{
    // The socket is the station's own, so that IPv4 and IPv6 addresses are taken as the fronts take them.
    const ListenSocket socket = listenOn(m_settings.host, m_settings.port);
    if (socket.fd < 0) {
        m_error = socket.error;
        return false;
    }
    m_daemon = MHD_start_daemon(
        MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_POLL | MHD_USE_ERROR_LOG, 0, allowClient,
        const_cast<ClientAllow*>(&m_settings.allow), answer, const_cast<MetricsBoard*>(&m_board),
        MHD_OPTION_LISTEN_SOCKET, static_cast<MHD_socket>(socket.fd), MHD_OPTION_CONNECTION_LIMIT,
        kMostConnections, MHD_OPTION_PER_IP_CONNECTION_LIMIT, kMostPerClient, MHD_OPTION_CONNECTION_TIMEOUT,
        kIdleSeconds, MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<std::size_t>(64 * 1024),
        MHD_OPTION_END);
    if (!m_daemon) {
        ::close(socket.fd);
        m_error = QStringLiteral("the HTTP server did not start");
        return false;
    }
    // Differs from the setting when that is 0 and the system chose.
    m_port = socket.port;
    return true;
}

void MetricsServer::stop()
{
    if (!m_daemon)
        return;
    // MHD closes a listen socket handed to it when it stops.
    MHD_stop_daemon(m_daemon);
    // Makes a second stop, such as the destructor's after an explicit one, return at once.
    m_daemon = nullptr;
}

} // namespace station
