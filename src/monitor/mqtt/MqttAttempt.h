#pragma once

#include "MqttClient.h"

#include <QMutex>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

struct mosquitto;

// One libmosquitto connection, from its opening until it ends. Opening looks
// the broker's name up, which can take as long as the name servers like, so it
// runs on a thread of its own; the network work then runs on libmosquitto's
// thread. Every piece of news reaches the client's thread queued, and only
// while the client still holds this attempt: a client that lets go while the
// opening goes on is never told of it, and the opening thread ends the
// connection alone.
class MqttAttempt {
public:
    MqttAttempt(MqttClient* owner, int number);
    MqttAttempt(const MqttAttempt&) = delete;
    MqttAttempt& operator=(const MqttAttempt&) = delete;
    ~MqttAttempt();

    // Makes the libmosquitto client; false with `error` when the options
    // cannot be used.
    bool prepare(const MqttClient::Options& options, QString* error);
    // Opens the connection away from the caller's thread.
    static void open(const std::shared_ptr<MqttAttempt>& attempt,
                     const MqttClient::Connector& connector, const MqttClient::Options& options);
    // Ends the network thread (after sending what is queued when `sendFirst`)
    // and tells nothing more; an opening still under way ends it later.
    void letGo(bool sendFirst);

    bool publish(const QByteArray& topic, const QByteArray& payload, bool retained, int qos);
    void subscribe(const QByteArray& topic);

private:
    enum class Phase { Opening, Running, Over };

    void opened(int code, bool threadStarted);
    // Queues `news` for the owner's thread; dropped when the owner has let go
    // of this attempt by the time it arrives.
    template <typename News> void tell(News news);
    void failed(MqttClient::Failure failure, const QString& reason);
    std::pair<MqttClient::Failure, QString> endOf(int code);
    void configure();

    static void onConnect(mosquitto* client, void* self, int code);
    static void onDisconnect(mosquitto* client, void* self, int code);
    static void onLog(mosquitto* client, void* self, int level, const char* text);
    static void onMessage(mosquitto* client, void* self, const struct mosquitto_message* message);

    mosquitto* handle_ = nullptr;
    const int number_;
    // Guards the owner and the phase, between the client's thread, the
    // opening thread and libmosquitto's.
    std::mutex mutex_;
    MqttClient* owner_;
    Phase phase_ = Phase::Opening;
    // Set and read on the network thread.
    std::atomic<int> refusal_{0};
    QMutex errorMutex_;
    QString lastError_;
};
