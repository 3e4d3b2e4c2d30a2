#include "MqttClient.h"

#include "MqttAttempt.h"

#include <QMetaObject>

#include <mosquitto.h>
#include <mutex>
#include <utility>

namespace {

void InitLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

} // namespace

MqttClient::MqttClient(QObject* parent, Connector connector)
    : QObject(parent)
    , connector_(connector ? std::move(connector) : Connector(&mosquitto_connect_async)) {
    InitLibrary();
}

MqttClient::~MqttClient() {
    if (attempt_)
        attempt_->letGo(false);
}

void MqttClient::open(const Options& options) {
    close();
    ++number_;
    auto attempt = std::make_shared<MqttAttempt>(this, number_);
    QString error;
    if (!attempt->prepare(options, &error)) {
        attempt->letGo(false);
        return failSoon(Failure::Lost, error);
    }
    attempt_ = std::move(attempt);
    MqttAttempt::open(attempt_, connector_, options);
}

// Failures found at once are told like those of the network thread: later,
// from the event loop, so that whoever opens never hears of them while still
// inside open().
void MqttClient::failSoon(Failure failure, const QString& reason) {
    QMetaObject::invokeMethod(
        this,
        [this, number = number_, failure, reason] {
            if (number == number_ && !attempt_)
                Q_EMIT ended(failure, reason);
        },
        Qt::QueuedConnection);
}

void MqttClient::close() {
    // Whatever the attempt still has to say is no longer wanted.
    ++number_;
    const bool wasConnected = std::exchange(connected_, false);
    if (const std::shared_ptr<MqttAttempt> attempt = std::exchange(attempt_, nullptr))
        attempt->letGo(wasConnected);
}

bool MqttClient::publish(const QString& topic, const QByteArray& payload, bool retained, int qos) {
    return attempt_ && attempt_->publish(topic.toUtf8(), payload, retained, qos);
}

void MqttClient::subscribe(const QString& topic) {
    if (attempt_)
        attempt_->subscribe(topic.toUtf8());
}

void MqttClient::attemptConnected() {
    connected_ = true;
    Q_EMIT connected();
}

void MqttClient::attemptEnded(Failure failure, const QString& reason) {
    connected_ = false;
    std::exchange(attempt_, nullptr)->letGo(true);
    Q_EMIT ended(failure, reason);
}
