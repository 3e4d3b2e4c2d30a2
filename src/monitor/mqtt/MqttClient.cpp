#include "MqttClient.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QMutexLocker>

#include <cerrno>
#include <cstring>
#include <mosquitto.h>
#include <mutex>
#include <utility>

namespace {

constexpr char SystemCertificates[] = "/etc/ssl/certs";

void InitLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

QString ErrorText(int code) {
    if (code == MOSQ_ERR_ERRNO)
        return QString::fromLocal8Bit(std::strerror(errno));
    return QString::fromUtf8(mosquitto_strerror(code));
}

bool LooksLikeTls(const QString& text) {
    return text.startsWith(QLatin1String("OpenSSL Error"));
}

} // namespace

MqttClient::MqttClient(QObject* parent)
    : QObject(parent) {
    InitLibrary();
}

MqttClient::~MqttClient() {
    if (client_) {
        stopThread(true);
        mosquitto_destroy(client_);
    }
}

void MqttClient::open(const Options& options) {
    close();
    if (client_)
        mosquitto_destroy(std::exchange(client_, nullptr));
    refusal_ = 0;
    ++attempt_;
    {
        const QMutexLocker lock(&errorMutex_);
        lastError_.clear();
    }
    client_ = mosquitto_new(options.clientId.toUtf8().constData(), true, this);
    if (!client_)
        return failSoon(Failure::Lost, QStringLiteral("cannot make an MQTT client"));
    QString error;
    if (!configure(options, &error))
        return failSoon(Failure::Lost, error);
    const int code = mosquitto_connect_async(client_, options.host.toUtf8().constData(),
                                             options.port, options.keepAliveSeconds);
    if (code != MOSQ_ERR_SUCCESS) {
        const std::pair<Failure, QString> end = endOf(code);
        return failSoon(end.first, end.second);
    }
    if (mosquitto_loop_start(client_) != MOSQ_ERR_SUCCESS)
        return failSoon(Failure::Lost, QStringLiteral("cannot start the MQTT network thread"));
    threadRunning_ = true;
}

// Failures found at once are told like those of the network thread: later,
// from the event loop, so that whoever opens never hears of them while still
// inside open().
void MqttClient::failSoon(Failure failure, const QString& reason) {
    const int attempt = attempt_;
    QMetaObject::invokeMethod(
        this,
        [this, attempt, failure, reason] {
            if (attempt == attempt_ && !threadRunning_)
                Q_EMIT ended(failure, reason);
        },
        Qt::QueuedConnection);
}

bool MqttClient::configure(const Options& options, QString* error) {
    mosquitto_connect_callback_set(client_, &MqttClient::onConnect);
    mosquitto_disconnect_callback_set(client_, &MqttClient::onDisconnect);
    mosquitto_log_callback_set(client_, &MqttClient::onLog);
    mosquitto_message_callback_set(client_, [](mosquitto*, void* self,
                                               const mosquitto_message* message) {
        auto* owner = static_cast<MqttClient*>(self);
        const QString topic = QString::fromUtf8(message->topic);
        const QByteArray payload(static_cast<const char*>(message->payload), message->payloadlen);
        QMetaObject::invokeMethod(
            owner, [owner, topic, payload] { Q_EMIT owner->messageArrived(topic, payload); },
            Qt::QueuedConnection);
    });
    const QByteArray will = options.willTopic.toUtf8();
    int code = mosquitto_will_set(client_, will.constData(), int(options.willPayload.size()),
                                  options.willPayload.constData(), 1, true);
    if (code == MOSQ_ERR_SUCCESS && !options.user.isEmpty())
        code = mosquitto_username_pw_set(client_, options.user.toUtf8().constData(),
                                         options.password.toUtf8().constData());
    if (code == MOSQ_ERR_SUCCESS && options.tls) {
        if (!options.caFile.isEmpty() && !QFileInfo(options.caFile).isReadable()) {
            *error = QStringLiteral("cannot read the CA file ") + options.caFile;
            return false;
        }
        const QByteArray caFile = options.caFile.toLocal8Bit();
        code = mosquitto_tls_set(client_, caFile.isEmpty() ? nullptr : caFile.constData(),
                                 caFile.isEmpty() ? SystemCertificates : nullptr, nullptr, nullptr,
                                 nullptr);
        if (code == MOSQ_ERR_SUCCESS)
            code = mosquitto_tls_insecure_set(client_, false);
    }
    if (code != MOSQ_ERR_SUCCESS)
        *error = ErrorText(code);
    return code == MOSQ_ERR_SUCCESS;
}

void MqttClient::close() {
    // Whatever the attempt still has to say is no longer wanted.
    ++attempt_;
    if (!threadRunning_)
        return;
    const bool wasConnected = std::exchange(connected_, false);
    mosquitto_disconnect(client_);
    // Connected, the thread ends once the disconnection is written; an
    // attempt still under way could hang on a silent network.
    stopThread(!wasConnected);
}

void MqttClient::stopThread(bool force) {
    if (!std::exchange(threadRunning_, false))
        return;
    mosquitto_loop_stop(client_, force);
}

bool MqttClient::publish(const QString& topic, const QByteArray& payload, bool retained, int qos) {
    if (!client_)
        return false;
    return mosquitto_publish(client_, nullptr, topic.toUtf8().constData(), int(payload.size()),
                             payload.constData(), qos, retained) == MOSQ_ERR_SUCCESS;
}

void MqttClient::subscribe(const QString& topic) {
    if (client_)
        mosquitto_subscribe(client_, nullptr, topic.toUtf8().constData(), 0);
}

// The callbacks below run on the network thread.

void MqttClient::onConnect(mosquitto* client, void* self, int code) {
    auto* owner = static_cast<MqttClient*>(self);
    const int attempt = owner->attempt_;
    if (code != 0) {
        owner->refusal_ = code;
        // A refused attempt is over: the network thread must not retry.
        mosquitto_disconnect(client);
        return;
    }
    QMetaObject::invokeMethod(
        owner,
        [owner, attempt] {
            if (attempt != owner->attempt_ || !owner->threadRunning_)
                return;
            owner->connected_ = true;
            Q_EMIT owner->connected();
        },
        Qt::QueuedConnection);
}

void MqttClient::onDisconnect(mosquitto* client, void* self, int code) {
    auto* owner = static_cast<MqttClient*>(self);
    // Ends the network thread's own retries; the owner decides when to retry.
    mosquitto_disconnect(client);
    const int attempt = owner->attempt_;
    const std::pair<Failure, QString> end = owner->endOf(code);
    QMetaObject::invokeMethod(
        owner, [owner, attempt, end] { owner->attemptEnded(attempt, end.first, end.second); },
        Qt::QueuedConnection);
}

void MqttClient::onLog(mosquitto*, void* self, int level, const char* text) {
    if (level != MOSQ_LOG_ERR)
        return;
    auto* owner = static_cast<MqttClient*>(self);
    const QString error = QString::fromUtf8(text);
    {
        const QMutexLocker lock(&owner->errorMutex_);
        owner->lastError_ = error;
    }
    // A failed TLS handshake ends the network thread without a disconnection
    // callback; the error logged on the way out is all there is to hear.
    if (!LooksLikeTls(error))
        return;
    const int attempt = owner->attempt_;
    QMetaObject::invokeMethod(
        owner, [owner, attempt, error] { owner->attemptEnded(attempt, Failure::Tls, error); },
        Qt::QueuedConnection);
}

std::pair<MqttClient::Failure, QString> MqttClient::endOf(int code) {
    if (const int refusal = refusal_)
        return {Failure::Refused, QString::fromUtf8(mosquitto_connack_string(refusal))};
    QString logged;
    {
        const QMutexLocker lock(&errorMutex_);
        logged = lastError_;
    }
    if (code == MOSQ_ERR_TLS || code == MOSQ_ERR_TLS_HANDSHAKE || LooksLikeTls(logged))
        return {Failure::Tls, logged.isEmpty() ? ErrorText(code) : logged};
    return {Failure::Lost, ErrorText(code)};
}

// Back on the owner's thread.
void MqttClient::attemptEnded(int attempt, Failure failure, const QString& reason) {
    if (attempt != attempt_ || !threadRunning_)
        return;
    connected_ = false;
    stopThread(false);
    Q_EMIT ended(failure, reason);
}
