// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/mqtt_link.h"

#include "station/config.h"

#include <MQTTAsync.h>

#include <QPointer>

namespace station {

namespace {

// Wraps a Paho asynchronous client in a Qt object. connectToBroker makes the client once and
// starts a connection attempt; its outcome and later losses, messages and deliveries reach Paho's
// callbacks, which queue them to the link's thread, where they are emitted as signals. The Paho
// struct is the context of those callbacks and keeps the strings that the connect options point
// to. Nothing here reconnects by itself: the caller calls connectToBroker again.
QString uriOf(const MqttConfig& config)
{
    const QString scheme = config.tls.enabled ? QStringLiteral("ssl") : QStringLiteral("tcp");
    const QString host =
        config.host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(config.host) : config.host;
    return QStringLiteral("%1://%2:%3").arg(scheme, host).arg(config.port);
}

// Takes the most telling text there is: Paho's message, else the text for its code, else a general
// sentence when there is no failure data at all.
QString failureText(const MQTTAsync_failureData* response)
{
    if (!response)
        return QStringLiteral("the connection failed");
    if (response->message)
        return QString::fromUtf8(response->message);
    return QString::fromUtf8(MQTTAsync_strerror(response->code));
}

} // namespace

// Keeps the settings as UTF-8 bytes because Paho's options take bare char pointers, which need an
// owner that lives through the connect call.
struct MqttLink::Paho
{
    MQTTAsync client = nullptr;
    MqttConfig config;
    QByteArray uri;
    QByteArray clientId;
    QByteArray username;
    QByteArray password;
    QByteArray willTopic;
    QByteArray willPayload;
    QByteArray caFile, certFile, keyFile;
    QPointer<MqttLink> owner;

    // Paho calls these on its own threads: each only carries the event over.
    template <typename F> void post(F&& f)
    {
        QPointer<MqttLink> target = owner;
        if (target)
            QMetaObject::invokeMethod(
                target.data(),
                [target, f = std::forward<F>(f)] {
                    if (target)
                        f(target.data());
                },
                Qt::QueuedConnection);
    }
    static void onConnected(void* context, MQTTAsync_successData*)
    {
        static_cast<Paho*>(context)->post([](MqttLink* link) { emit link->connected(); });
    }
    static void onConnectFailure(void* context, MQTTAsync_failureData* response)
    {
        const QString why = failureText(response);
        static_cast<Paho*>(context)->post([why](MqttLink* link) { emit link->connectFailed(why); });
    }
    static void onLost(void* context, char* cause)
    {
        const QString why = cause ? QString::fromUtf8(cause) : QStringLiteral("the connection was closed");
        static_cast<Paho*>(context)->post([why](MqttLink* link) { emit link->lost(why); });
    }
    static int onMessage(void* context, char* topicName, int topicLength, MQTTAsync_message* message)
    {
        // Paho gives a length of 0 for an ordinary zero-terminated topic, and a real length only
        // when the topic has zero characters inside.
        const QString topic =
            topicLength > 0 ? QString::fromUtf8(topicName, topicLength) : QString::fromUtf8(topicName);
        // Topic and payload are copied before the two frees below, as the queued call runs after
        // Paho's memory is gone.
        const QByteArray payload(static_cast<const char*>(message->payload), message->payloadlen);
        MQTTAsync_freeMessage(&message);
        MQTTAsync_free(topicName);
        static_cast<Paho*>(context)->post(
            [topic, payload](MqttLink* link) { emit link->messageReceived(topic, payload); });
        // Nonzero tells Paho that the message was taken; with zero it would keep the message and
        // deliver it again, although it has been freed here.
        return 1;
    }
    static void onDelivered(void* context, MQTTAsync_token token)
    {
        static_cast<Paho*>(context)->post([token](MqttLink* link) { emit link->delivered(token); });
    }
};

MqttLink::MqttLink(const MqttConfig& config, const QString& clientId, const QByteArray& password,
                   const Will& will, QObject* parent)
    : QObject(parent), m_paho(new Paho)
{
    m_paho->config = config;
    m_paho->uri = uriOf(config).toUtf8();
    m_paho->clientId = clientId.toUtf8();
    m_paho->username = config.username.toUtf8();
    m_paho->password = password;
    m_paho->willTopic = will.topic.toUtf8();
    m_paho->willPayload = will.payload;
    m_paho->caFile = config.tls.caFile.toUtf8();
    m_paho->certFile = config.tls.certFile.toUtf8();
    m_paho->keyFile = config.tls.keyFile.toUtf8();
    m_paho->owner = this;
}

MqttLink::~MqttLink()
{
    if (m_paho->client) {
        MQTTAsync_setCallbacks(m_paho->client, nullptr, nullptr, nullptr, nullptr);
        // The client goes before m_paho is deleted, since it holds that pointer as the context of
        // its callbacks.
        MQTTAsync_destroy(&m_paho->client);
    }
    delete m_paho;
}

bool MqttLink::connectToBroker(QString& error)
{
    // A retry skips this block and reuses the client with its callbacks.
    if (!m_paho->client) {
        MQTTAsync_createOptions create = MQTTAsync_createOptions_initializer;
        // Paho then refuses a message while disconnected instead of holding it in a queue of its
        // own, so unsent readings stay with the caller.
        create.sendWhileDisconnected = 0;
        const int made = MQTTAsync_createWithOptions(&m_paho->client, m_paho->uri.constData(),
                                                     m_paho->clientId.constData(),
                                                     MQTTCLIENT_PERSISTENCE_NONE, nullptr, &create);
        if (made != MQTTASYNC_SUCCESS) {
            // Back to null, so that the next call tries to make the client again and isConnected()
            // answers false.
            m_paho->client = nullptr;
            error = QStringLiteral("%1: %2").arg(QString::fromUtf8(m_paho->uri),
                                                 QString::fromUtf8(MQTTAsync_strerror(made)));
            return false;
        }
        // Paho wants the callbacks in place before the connect call.
        MQTTAsync_setCallbacks(m_paho->client, m_paho, &Paho::onLost, &Paho::onMessage, &Paho::onDelivered);
    }
    MQTTAsync_connectOptions options = MQTTAsync_connectOptions_initializer;
    options.keepAliveInterval = m_paho->config.keepAliveS;
    // The queue on disk is what survives: the broker keeps no session for the station.
    options.cleansession = 1;
    // Leaves room for status and discovery messages beside the 64 readings the publisher lets wait
    // for an acknowledgement.
    options.maxInflight = 256;
    options.connectTimeout = 10;
    options.onSuccess = &Paho::onConnected;
    options.onFailure = &Paho::onConnectFailure;
    options.context = m_paho;
    MQTTAsync_willOptions will = MQTTAsync_willOptions_initializer;
    will.topicName = m_paho->willTopic.constData();
    will.payload.data = m_paho->willPayload.constData();
    will.payload.len = m_paho->willPayload.size();
    // Paho reads the payload given by data and length only when message is null.
    will.message = nullptr;
    // Retained, so that a subscriber who comes after the connection broke still learns of it.
    will.retained = 1;
    will.qos = 1;
    options.will = &will;
    // The password goes only with a username; without one, neither is sent.
    if (!m_paho->username.isEmpty()) {
        options.username = m_paho->username.constData();
        if (!m_paho->password.isEmpty())
            options.password = m_paho->password.constData();
    }
    // Declared outside the block because options.ssl points to it and is read by the connect call
    // further down.
    MQTTAsync_SSLOptions ssl = MQTTAsync_SSLOptions_initializer;
    if (m_paho->config.tls.enabled) {
        // The broker's certificate and name are checked; there is no setting to turn that off.
        ssl.enableServerCertAuth = 1;
        ssl.verify = 1;
        if (!m_paho->caFile.isEmpty())
            ssl.trustStore = m_paho->caFile.constData();
        // The key file is used only together with a certificate file.
        if (!m_paho->certFile.isEmpty()) {
            ssl.keyStore = m_paho->certFile.constData();
            ssl.privateKey = m_paho->keyFile.constData();
        }
        options.ssl = &ssl;
    }
    const int started = MQTTAsync_connect(m_paho->client, &options);
    // Success means only that the attempt has begun; whether the broker accepted it comes later
    // through onConnected or onConnectFailure. A refusal here brings neither, so the caller has to
    // act on the false.
    if (started != MQTTASYNC_SUCCESS) {
        error = QString::fromUtf8(MQTTAsync_strerror(started));
        return false;
    }
    return true;
}

bool MqttLink::isConnected() const
{
    return m_paho->client && MQTTAsync_isConnected(m_paho->client);
}

int MqttLink::publish(const QString& topic, const QByteArray& payload, bool retained, int qos)
{
    if (!isConnected())
        return -1;
    MQTTAsync_message message = MQTTAsync_message_initializer;
    message.payload = const_cast<char*>(payload.constData());
    message.payloadlen = payload.size();
    message.qos = qos;
    message.retained = retained ? 1 : 0;
    MQTTAsync_responseOptions response = MQTTAsync_responseOptions_initializer;
    const QByteArray name = topic.toUtf8();
    if (MQTTAsync_sendMessage(m_paho->client, name.constData(), &message, &response) != MQTTASYNC_SUCCESS)
        return -1;
    // Paho fills in the token while taking the message; onDelivered later reports the same number.
    return response.token;
}

void MqttLink::subscribe(const QString& topic)
{
    if (!isConnected())
        return;
    MQTTAsync_responseOptions response = MQTTAsync_responseOptions_initializer;
    const QByteArray name = topic.toUtf8();
    MQTTAsync_subscribe(m_paho->client, name.constData(), 1, &response);
}

void MqttLink::disconnectFromBroker(int timeoutMs)
{
    if (!m_paho->client || !MQTTAsync_isConnected(m_paho->client))
        return;
    MQTTAsync_disconnectOptions options = MQTTAsync_disconnectOptions_initializer;
    options.timeout = timeoutMs;
    // Only asks for the disconnect: Paho's own thread carries it out, within the timeout.
    MQTTAsync_disconnect(m_paho->client, &options);
}

} // namespace station
