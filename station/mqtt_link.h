// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The connection to the MQTT broker, on Paho C's asynchronous client: connect with a last will,
// publish, subscribe, and every event of Paho's threads handed to the event thread as a signal.

#include <QByteArray>
#include <QObject>
#include <QString>

namespace station {

struct MqttConfig;

class MqttLink : public QObject
{
    Q_OBJECT

public:
    struct Will
    {
        QString topic;
        QByteArray payload;
    };

    MqttLink(const MqttConfig& config, const QString& clientId, const QByteArray& password, const Will& will,
             QObject* parent = nullptr);
    ~MqttLink() override;

    // False with the reason when the client cannot be made (a bad address); else connected() or
    // connectFailed() follows.
    bool connectToBroker(QString& error);
    bool isConnected() const;
    // Publishes at `qos`; the token that delivered() names, or -1 when it could not be handed to
    // the client (not connected).
    int publish(const QString& topic, const QByteArray& payload, bool retained, int qos = 1);
    void subscribe(const QString& topic);
    // Ends the connection, waiting up to `timeoutMs` for what is being sent.
    void disconnectFromBroker(int timeoutMs);

signals:
    void connected();
    void connectFailed(const QString& reason);
    void lost(const QString& reason);
    // The broker has the message of `token` (QoS 1: its PUBACK came).
    void delivered(int token);
    void messageReceived(const QString& topic, const QByteArray& payload);

private:
    struct Paho;
    Paho* m_paho;
};

} // namespace station
