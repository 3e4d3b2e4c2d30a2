/*
 * Records what a local broker delivers and lets a test look it up by topic. The constructor
 * connects and starts mosquitto's network thread; its callbacks subscribe, note the
 * acknowledgement and append each message. The reading methods run on the test's thread and work
 * on copies taken under the same mutex. A test that must see live messages waits for ready()
 * before it sets them off; one that starts later gets what the broker has retained.
 */
#pragma once

#include "LocalMosquitto.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QString>

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <optional>

// A subscriber of the test's own on the local broker: everything under
// `filter`, each message with the retain flag it was published with (MQTT 5's
// "retain as published"), so a live retained message shows as retained too.
// Its network thread keeps what arrives; the test waits on it with QTRY_*.
class MqttWatch {
public:
    struct Message {
        QString topic;
        QByteArray payload;
        bool retained = false;
    };

    explicit MqttWatch(quint16 port, const QString& filter = QStringLiteral("#"))
        : filter_(filter.toUtf8()) {
        mosquitto_lib_init();
        // Without an id of its own the client gets a generated one, so several watches can be
        // connected together. `this` reaches the callbacks as `self`, so the object must stay
        // where it is; copying is deleted below.
        client_ = mosquitto_new(nullptr, true, this);
        // The retain-as-published option exists only in MQTT 5, and the version has to be chosen
        // before connecting.
        mosquitto_int_option(client_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
        mosquitto_username_pw_set(client_, LocalMosquitto::User, LocalMosquitto::Password);
        // Subscribing here and not after the connect call means it also happens again after a
        // reconnect.
        mosquitto_connect_v5_callback_set(
            client_, [](mosquitto* client, void* self, int code, int, const mosquitto_property*) {
                if (code == 0)
                    mosquitto_subscribe_v5(client, nullptr,
                                           static_cast<MqttWatch*>(self)->filter_.constData(), 1,
                                           MQTT_SUB_OPT_RETAIN_AS_PUBLISHED, nullptr);
            });
        mosquitto_subscribe_callback_set(client_, [](mosquitto*, void* self, int, int, const int*) {
            const QMutexLocker lock(&static_cast<MqttWatch*>(self)->mutex_);
            static_cast<MqttWatch*>(self)->subscribed_ = true;
        });
        mosquitto_message_callback_set(
            client_, [](mosquitto*, void* self, const mosquitto_message* message) {
                auto* watch = static_cast<MqttWatch*>(self);
                const QMutexLocker lock(&watch->mutex_);
                // Copies topic and payload, because the library frees the message once the
                // callback returns.
                watch->messages_.append(
                    {QString::fromUtf8(message->topic),
                     QByteArray(static_cast<const char*>(message->payload), message->payloadlen),
                     message->retain});
            });
        connected_ = mosquitto_connect(client_, "127.0.0.1", port, 60) == MOSQ_ERR_SUCCESS &&
                     mosquitto_loop_start(client_) == MOSQ_ERR_SUCCESS;
    }
    MqttWatch(const MqttWatch&) = delete;
    MqttWatch& operator=(const MqttWatch&) = delete;
    ~MqttWatch() {
        // The order matters: disconnecting lets the network loop end, stopping waits for its
        // thread, and only then may the client that thread uses be destroyed.
        mosquitto_disconnect(client_);
        mosquitto_loop_stop(client_, false);
        mosquitto_destroy(client_);
    }

    // Connected and subscribed: from now on nothing published is missed.
    bool ready() const {
        const QMutexLocker lock(&mutex_);
        return connected_ && subscribed_;
    }

    QList<Message> messages() const {
        const QMutexLocker lock(&mutex_);
        return messages_;
    }
    QList<Message> on(const QString& topic) const {
        // messages() takes the lock and returns a copy. Locking here as well would deadlock, as
        // the mutex is not recursive.
        QList<Message> found;
        for (const Message& message : messages())
            if (message.topic == topic)
                found.append(message);
        return found;
    }
    std::optional<Message> last(const QString& topic) const {
        const QList<Message> found = on(topic);
        return found.isEmpty() ? std::nullopt : std::optional(found.last());
    }
    QByteArray lastPayload(const QString& topic) const {
        const std::optional<Message> message = last(topic);
        return message ? message->payload : QByteArray("(nothing)");
    }
    void clear() {
        const QMutexLocker lock(&mutex_);
        messages_.clear();
    }

    void publish(const QString& topic, const QByteArray& payload) {
        mosquitto_publish(client_, nullptr, topic.toUtf8().constData(), int(payload.size()),
                          payload.constData(), 1, false);
    }

private:
    QByteArray filter_;
    mosquitto* client_ = nullptr;
    bool connected_ = false;
    // Guards subscribed_ and messages_, which the network thread writes; connected_ is set by the
    // constructor and not touched by the callbacks.
    mutable QMutex mutex_;
    bool subscribed_ = false;
    QList<Message> messages_;
};
