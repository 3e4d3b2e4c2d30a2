/*
 * Runs one broker connection across three threads. prepare() builds the handle and must succeed
 * before open(), which connects on a detached thread and then starts libmosquitto's loop; the
 * callbacks turn what happens there into news queued for the owner. The owner and the phase, under
 * one mutex, decide who ends the connection: letGo() when the loop is running, opened() when the
 * owner left before that.
 */
#include "MqttAttempt.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QMutexLocker>

#include <cerrno>
#include <cstring>
#include <mosquitto.h>
#include <system_error>
#include <thread>
#include <utility>

namespace {

constexpr char SystemCertificates[] = "/etc/ssl/certs";

QString ErrorText(int code) {
    // errno belongs to the calling thread, so this has to run on the thread where the call failed.
    if (code == MOSQ_ERR_ERRNO)
        return QString::fromLocal8Bit(std::strerror(errno));
    return QString::fromUtf8(mosquitto_strerror(code));
}

bool LooksLikeTls(const QString& text) {
    // Goes by the start of the logged text, so it depends on the library's wording.
    return text.startsWith(QLatin1String("OpenSSL Error"));
}

} // namespace

MqttAttempt::MqttAttempt(MqttClient* owner, int number)
    : number_(number)
    , owner_(owner) {}

MqttAttempt::~MqttAttempt() {
    if (handle_)
        mosquitto_destroy(handle_);
}

bool MqttAttempt::prepare(const MqttClient::Options& options, QString* error) {
    // `true` asks for a clean session. `this` comes back as `self` in the callbacks, so the
    // attempt must stay at one address.
    handle_ = mosquitto_new(options.clientId.toUtf8().constData(), true, this);
    if (!handle_) {
        *error = QStringLiteral("cannot make an MQTT client");
        return false;
    }
    configure();
    const QByteArray will = options.willTopic.toUtf8();
    // The will travels in the CONNECT packet, so it must be set before connecting; here with QoS 1
    // and retained.
    int code = mosquitto_will_set(handle_, will.constData(), int(options.willPayload.size()),
                                  options.willPayload.constData(), 1, true);
    // Each later step runs only while `code` is still success, so the first failure is the one
    // reported.
    if (code == MOSQ_ERR_SUCCESS && !options.user.isEmpty())
        code = mosquitto_username_pw_set(handle_, options.user.toUtf8().constData(),
                                         options.password.toUtf8().constData());
    if (code == MOSQ_ERR_SUCCESS && options.tls) {
        // Checked up front so that the error can name the file.
        if (!options.caFile.isEmpty() && !QFileInfo(options.caFile).isReadable()) {
            *error = QStringLiteral("cannot read the CA file ") + options.caFile;
            return false;
        }
        const QByteArray caFile = options.caFile.toLocal8Bit();
        // The library needs a CA file or a CA directory: the system's directory serves when no
        // file is named.
        code = mosquitto_tls_set(handle_, caFile.isEmpty() ? nullptr : caFile.constData(),
                                 caFile.isEmpty() ? SystemCertificates : nullptr, nullptr, nullptr,
                                 nullptr);
        if (code == MOSQ_ERR_SUCCESS)
            code = mosquitto_tls_insecure_set(handle_, false);
    }
    if (code != MOSQ_ERR_SUCCESS)
        *error = ErrorText(code);
    return code == MOSQ_ERR_SUCCESS;
}

void MqttAttempt::configure() {
    mosquitto_connect_callback_set(handle_, &MqttAttempt::onConnect);
    mosquitto_disconnect_callback_set(handle_, &MqttAttempt::onDisconnect);
    mosquitto_log_callback_set(handle_, &MqttAttempt::onLog);
    mosquitto_message_callback_set(handle_, &MqttAttempt::onMessage);
}

void MqttAttempt::open(const std::shared_ptr<MqttAttempt>& attempt,
                       const MqttClient::Connector& connector, const MqttClient::Options& options) {
    // The thread shares ownership of the attempt, so the handle survives an owner that lets go
    // meanwhile. Host, port and keep-alive are copied because the options may be gone when the
    // thread runs.
    auto run = [attempt, connector, host = options.host.toUtf8(), port = options.port,
                keepAlive = options.keepAliveSeconds] {
        const int code = connector(attempt->handle_, host.constData(), port, keepAlive);
        // The loop is started only after a successful connect.
        attempt->opened(code, code == MOSQ_ERR_SUCCESS &&
                                  mosquitto_loop_start(attempt->handle_) == MOSQ_ERR_SUCCESS);
    };
    try {
        std::thread(std::move(run)).detach();
    } catch (const std::system_error& error) {
        // Without a thread opened() never runs, so the failure is reported from here, queued like
        // other news.
        attempt->failed(MqttClient::Failure::Lost, QString::fromLocal8Bit(error.what()));
    }
}

// On the opening thread.
void MqttAttempt::opened(int code, bool threadStarted) {
    bool wanted = false;
    {
        // Owner and phase are settled under one lock: letGo() either finds Running and stops the
        // loop itself, or has already cleared the owner and leaves that to this thread.
        const std::lock_guard lock(mutex_);
        wanted = owner_ != nullptr;
        phase_ = threadStarted && wanted ? Phase::Running : Phase::Over;
    }
    if (!wanted) {
        if (threadStarted) {
            mosquitto_disconnect(handle_);
            mosquitto_loop_stop(handle_, true);
        }
        return;
    }
    if (code != MOSQ_ERR_SUCCESS) {
        const std::pair<MqttClient::Failure, QString> end = endOf(code);
        failed(end.first, end.second);
    } else if (!threadStarted) {
        failed(MqttClient::Failure::Lost, QStringLiteral("cannot start the MQTT network thread"));
    }
}

void MqttAttempt::letGo(bool sendFirst) {
    {
        const std::lock_guard lock(mutex_);
        owner_ = nullptr;
        // While Opening, opened() will find no owner and end the connection; when Over, nothing is
        // left to stop, so a second call does nothing.
        if (phase_ != Phase::Running)
            return;
        phase_ = Phase::Over;
    }
    // The lock is released by now: stopping the loop joins the network thread, whose callbacks may
    // be waiting for the same mutex in tell().
    mosquitto_disconnect(handle_);
    // Connected, the thread ends once the disconnection is written; an
    // attempt still under way could hang on a silent network.
    mosquitto_loop_stop(handle_, !sendFirst);
}

bool MqttAttempt::publish(const QByteArray& topic, const QByteArray& payload, bool retained,
                          int qos) {
    // True means the library took the message, not that the broker has it.
    return mosquitto_publish(handle_, nullptr, topic.constData(), int(payload.size()),
                             payload.constData(), qos, retained) == MOSQ_ERR_SUCCESS;
}

void MqttAttempt::subscribe(const QByteArray& topic) {
    mosquitto_subscribe(handle_, nullptr, topic.constData(), 0);
}

template <typename News> void MqttAttempt::tell(News news) {
    // Held while posting, so letGo() cannot return with a post to the owner still in progress. The
    // owner must therefore let go before it is destroyed.
    const std::lock_guard lock(mutex_);
    if (!owner_)
        return;
    MqttClient* owner = owner_;
    QMetaObject::invokeMethod(
        owner,
        [owner, number = number_, news] {
            // News posted before letGo() can still be in the queue, hence this second check. It
            // carries the number, not the attempt, which may no longer exist.
            if (owner->holds(number))
                news(*owner);
        },
        Qt::QueuedConnection);
}

void MqttAttempt::failed(MqttClient::Failure failure, const QString& reason) {
    tell([failure, reason](MqttClient& owner) { owner.attemptEnded(failure, reason); });
}

// The callbacks below run on the network thread.

void MqttAttempt::onConnect(mosquitto* client, void* self, int code) {
    auto* attempt = static_cast<MqttAttempt*>(self);
    if (code != 0) {
        // Stored before disconnecting, so that endOf() can give the broker's refusal as the
        // reason.
        attempt->refusal_ = code;
        // A refused attempt is over: the network thread must not retry.
        mosquitto_disconnect(client);
        return;
    }
    attempt->tell([](MqttClient& owner) { owner.attemptConnected(); });
}

void MqttAttempt::onDisconnect(mosquitto* client, void* self, int code) {
    auto* attempt = static_cast<MqttAttempt*>(self);
    // Ends the network thread's own retries; the owner decides when to retry.
    mosquitto_disconnect(client);
    const std::pair<MqttClient::Failure, QString> end = attempt->endOf(code);
    attempt->failed(end.first, end.second);
}

void MqttAttempt::onLog(mosquitto*, void* self, int level, const char* text) {
    if (level != MOSQ_LOG_ERR)
        return;
    auto* attempt = static_cast<MqttAttempt*>(self);
    const QString error = QString::fromUtf8(text);
    {
        // This lock ends before failed() takes the other mutex, so the two are not held together.
        const QMutexLocker lock(&attempt->errorMutex_);
        attempt->lastError_ = error;
    }
    // A failed TLS handshake ends the network thread without a disconnection
    // callback; the error logged on the way out is all there is to hear.
    if (LooksLikeTls(error))
        attempt->failed(MqttClient::Failure::Tls, error);
}

void MqttAttempt::onMessage(mosquitto*, void* self, const mosquitto_message* message) {
    const QString topic = QString::fromUtf8(message->topic);
    // Copied, because libmosquitto frees the message after the callback while the news is handled
    // later.
    const QByteArray payload(static_cast<const char*>(message->payload), message->payloadlen);
    static_cast<MqttAttempt*>(self)->tell(
        [topic, payload](MqttClient& owner) { Q_EMIT owner.messageArrived(topic, payload); });
}

std::pair<MqttClient::Failure, QString> MqttAttempt::endOf(int code) {
    // A refusal comes first: the disconnection that follows it is this side's own, and its code
    // would hide the cause.
    if (const int refusal = refusal_)
        return {MqttClient::Failure::Refused, QString::fromUtf8(mosquitto_connack_string(refusal))};
    QString logged;
    {
        const QMutexLocker lock(&errorMutex_);
        logged = lastError_;
    }
    // A logged TLS error counts even when `code` is a general one, and its text is preferred as
    // the more precise.
    if (code == MOSQ_ERR_TLS || code == MOSQ_ERR_TLS_HANDSHAKE || LooksLikeTls(logged))
        return {MqttClient::Failure::Tls, logged.isEmpty() ? ErrorText(code) : logged};
    return {MqttClient::Failure::Lost, ErrorText(code)};
}
