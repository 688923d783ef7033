// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line shared over TCP: a Modbus TCP server whose unit ids are the line's station addresses,
// or RTU frames over TCP as an RS-485 device server passes them. Many clients on the event thread,
// each request queued on the line between the station's own polls (LineShare). A client outside
// the allow list is closed at once; one that sends half a frame and stops, garbage, or more
// requests than it waits for answers to is cut off; beyond the most clients a new one is closed.

#include "station/client_allow.h"
#include "station/front_requests.h"

#include "core/modbus/checked_master.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>

class QSocketNotifier;

namespace station {

class LineShare;

struct FrontSettings
{
    enum class Protocol
    {
        ModbusTcp,
        RtuOverTcp,
    };
    Protocol protocol = Protocol::ModbusTcp;
    QString host = QStringLiteral("127.0.0.1");
    std::uint16_t port = 0; // 0: any free port (tests)
    int maxClients = 8;
    bool writes = false; // writes to the sensors' configuration registers go through
    ClientAllow allow;
    int partialFrameMs = 2000; // a frame begun and not finished within this cuts the client off

    bool operator==(const FrontSettings& o) const
    {
        return protocol == o.protocol && host == o.host && port == o.port && maxClients == o.maxClients &&
               writes == o.writes && allow == o.allow && partialFrameMs == o.partialFrameMs;
    }
};

// What the front did, for its log and its tests.
struct FrontCounts
{
    int accepted = 0;
    int refusedOutside = 0; // outside the allow list
    int refusedFull = 0;    // beyond the most clients
    int cutOff = 0;         // half frames, garbage, floods
    int forwarded = 0;      // requests handed to the line
    int refused = 0;        // requests answered with an exception without the line
};

class TcpFront : public QObject
{
    Q_OBJECT

public:
    TcpFront(LineShare& share, FrontSettings settings, QObject* parent = nullptr);
    ~TcpFront() override;

    // Starts listening; false with error() set when the address cannot be had.
    bool listen();
    QString error() const { return m_error; }
    std::uint16_t port() const { return m_port; }
    FrontSettings::Protocol protocol() const { return m_settings.protocol; }
    int clientCount() const { return static_cast<int>(m_clients.size()); }
    const FrontCounts& counts() const { return m_counts; }

signals:
    void countsChanged();

private:
    struct Client;

    void onAcceptable();
    void onReadable(std::uint64_t id);
    void take(Client& client, const FrontScan& request);
    void answer(std::uint64_t id, const FrontScan& request, const modbus::Transaction& transaction,
                bool write);
    void refuse(Client& client, const FrontScan& request, std::uint8_t code);
    void sendTo(Client& client, const QByteArray& bytes);
    void cutOff(std::uint64_t id, const char* why);
    QByteArray framed(const FrontScan& request, const QByteArray& pdu) const;

    LineShare& m_share;
    FrontSettings m_settings;
    QString m_error;
    int m_listenFd = -1;
    std::uint16_t m_port = 0;
    QSocketNotifier* m_acceptNotifier = nullptr;
    std::map<std::uint64_t, std::unique_ptr<Client>> m_clients;
    FrontCounts m_counts;
};

} // namespace station
