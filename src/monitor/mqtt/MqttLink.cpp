/*
 * Keeps one broker connection in step with the sensor in use and turns readings, alarm changes and
 * connection events into messages. A device found by start() or brought by a reading goes through
 * follow(), which resolves the names and opens the client; connected() then announces it, and
 * ended() arms the timer that leads back to connectToBroker(). Readings and alarms meet in
 * lastState_ and leave through publishState(), which sends nothing without a connection. While
 * started_ is false, readings and the client's connected and ended signals are ignored.
 */
#include "MqttLink.h"

#include "common/log/DiagnosticLog.h"
#include "monitor/sensor/SensorLink.h"
#include "monitor/sensor/hid/HidDevice.h"

#include "MqttBackoff.h"

#include <BuildSettings.h>

namespace {

// Only a lost connection depends on everConnected: the same failure reads "connection lost" after
// a login that worked and "cannot connect" when the attempt never got that far.
QString FailureText(MqttClient::Failure failure, const QString& reason, bool everConnected) {
    switch (failure) {
    case MqttClient::Failure::Refused:
        return QStringLiteral("refused: bad credentials (%1)").arg(reason);
    case MqttClient::Failure::Tls:
        return QStringLiteral("TLS failure: %1").arg(reason);
    case MqttClient::Failure::Lost:
        break;
    }
    return everConnected ? QStringLiteral("connection lost (%1)").arg(reason)
                         : QStringLiteral("cannot connect (%1)").arg(reason);
}

} // namespace

MqttLink::MqttLink(const SensorLink& link, QObject* parent)
    : QObject(parent)
    , link_(link) {
    retryTimer_.setSingleShot(true);
    connect(&retryTimer_, &QTimer::timeout, this, &MqttLink::connectToBroker);
    connect(&link, &SensorLink::readingArrived, this, &MqttLink::readingArrived);
    connect(&client_, &MqttClient::connected, this, &MqttLink::connected);
    connect(&client_, &MqttClient::ended, this, &MqttLink::ended);
    connect(&client_, &MqttClient::messageArrived, this, &MqttLink::messageArrived);
}

MqttLink::~MqttLink() {
    // Nobody is told of a status any more while the link goes.
    blockSignals(true);
    stop();
}

void MqttLink::start() {
    // stop() empties device_; without that, follow() would find the device unchanged and return
    // without connecting under the new settings.
    if (started_)
        stop();
    if (!settings_.enabled)
        return;
    started_ = true;
    if (settings_.host.trimmed().isEmpty()) {
        WriteLog(QStringLiteral("MQTT off: no broker host set"));
        setStatus(Light::Failed, QStringLiteral("no broker host set"));
        started_ = false;
        return;
    }
    if (const std::optional<MqttDevice> device = currentDevice(link_.state().ModelloRH))
        follow(*device);
    else
        setStatus(Light::Waiting, QStringLiteral("waiting for a sensor"));
}

void MqttLink::stop() {
    if (!started_)
        return;
    started_ = false;
    retryTimer_.stop();
    leave();
    device_.reset();
    failures_ = 0;
    setStatus(Light::Off, QStringLiteral("off"));
}

void MqttLink::leave() {
    // The disconnection in close() is an orderly one, after which a broker does not publish the
    // will, so "offline" has to be sent here, and before close() lets go of the attempt that
    // carries it.
    if (client_.isConnected()) {
        client_.publish(names_.availabilityTopic(), PayloadOffline, true, 1);
        WriteLog(QStringLiteral("MQTT leaves ") + brokerName());
    }
    client_.close();
    everConnected_ = false;
}

void MqttLink::setAlarms(bool temperatureHigh, bool temperatureLow, bool humidityHigh,
                         bool humidityLow) {
    const MqttAlarms alarms{temperatureHigh, temperatureLow, humidityHigh, humidityLow};
    const bool changed = alarms.temperatureHigh != alarms_.temperatureHigh ||
                         alarms.temperatureLow != alarms_.temperatureLow ||
                         alarms.humidityHigh != alarms_.humidityHigh ||
                         alarms.humidityLow != alarms_.humidityLow;
    alarms_ = alarms;
    // A reading waiting to go out takes the new states with it; otherwise
    // the last reading goes again with them.
    if (changed && lastState_ && !statePending_)
        publishState();
}

void MqttLink::readingArrived(const SensorReading& reading) {
    if (!started_)
        return;
    if (const std::optional<MqttDevice> device = currentDevice(reading.humidityModel))
        follow(*device);
    // Overwrites a reading still waiting: two that arrive before the event loop runs again make
    // one message, with the second one's values.
    lastState_ = StateOf(reading, alarms_);
    // The alarms are judged after the other rooms saw the reading: the state
    // goes out once they have been, with their verdict.
    if (!std::exchange(statePending_, true))
        QMetaObject::invokeMethod(this, &MqttLink::publishState, Qt::QueuedConnection);
}

void MqttLink::publishState() {
    // Cleared even when nothing can be sent; left set, it would keep later readings from queuing
    // another call.
    statePending_ = false;
    if (!lastState_ || !client_.isConnected())
        return;
    lastState_->alarms = alarms_;
    client_.publish(names_.stateTopic(), StatePayload(*lastState_), false, 0);
}

std::optional<MqttDevice> MqttLink::currentDevice(bool humidity) const {
    const HidDevice* device = link_.state().DispositivoCorrente;
    if (!device)
        return std::nullopt;
    return MqttDevice{device->serialNumber(), device->productName(), device->vendorName(),
                      humidity};
}

void MqttLink::follow(const MqttDevice& device) {
    if (device_ == device)
        return;
    // The node comes from the device alone, and the other names take nothing more from it, so an
    // equal node means equal names. If only the humidity flag changes, say, the connection stays
    // and just the discovery configs go out again, now or, when not connected, from connected().
    const bool sameNames =
        device_ && ResolveNames(settings_, *device_).node == ResolveNames(settings_, device).node;
    device_ = device;
    if (sameNames) {
        if (client_.isConnected())
            publishDiscovery();
        return;
    }
    names_ = ResolveNames(settings_, device);
    retryTimer_.stop();
    leave();
    failures_ = 0;
    connectToBroker();
}

void MqttLink::connectToBroker() {
    // Filled by position, so the order must stay that of MqttClient::Options: exchanged strings
    // would still compile. The last two are the will, which the broker publishes when the
    // connection breaks without a disconnection.
    MqttClient::Options options{settings_.host.trimmed(),
                                settings_.port,
                                settings_.tls,
                                settings_.caFile,
                                settings_.user,
                                settings_.password,
                                names_.clientId,
                                keepAliveSeconds_,
                                names_.availabilityTopic(),
                                PayloadOffline};
    WriteLog(QStringLiteral("MQTT connecting to %1 as %2%3")
                 .arg(brokerName(), names_.clientId,
                      settings_.user.isEmpty() ? QString()
                                               : QStringLiteral(", user ") + settings_.user));
    setStatus(Light::Waiting, QStringLiteral("connecting to ") + brokerName());
    client_.open(options);
}

void MqttLink::connected() {
    if (!started_)
        return;
    failures_ = 0;
    everConnected_ = true;
    WriteLog(QStringLiteral("MQTT connected to ") + brokerName());
    setStatus(Light::Connected, QStringLiteral("connected to ") + brokerName());
    client_.subscribe(names_.hubStatusTopic());
    client_.publish(names_.availabilityTopic(), PayloadOnline, true, 1);
    publishDiscovery();
}

void MqttLink::ended(MqttClient::Failure failure, const QString& reason) {
    if (!started_)
        return;
    // Counted up first, as RetrySeconds() wants 1 or more: failures in a row wait 1, 2, 4 and so
    // on up to 32 s, and from the seventh on 60 s, where doubling would give 64.
    const int seconds = RetrySeconds(++failures_);
    const QString text = FailureText(failure, reason, everConnected_) +
                         QStringLiteral("; retrying in %1 s").arg(seconds);
    everConnected_ = false;
    WriteLog(QStringLiteral("MQTT ") + brokerName() + QStringLiteral(": ") + text);
    // A refused login or a TLS failure shows as Failed but is retried like a lost connection.
    setStatus(failure == MqttClient::Failure::Lost ? Light::Waiting : Light::Failed, text);
    retryTimer_.start(seconds * 1000);
}

void MqttLink::messageArrived(const QString& topic, const QByteArray& payload) {
    if (topic == names_.hubStatusTopic() && payload == PayloadOnline)
        publishDiscovery();
}

void MqttLink::publishDiscovery() {
    if (!device_)
        return;
    // Retained on fixed topics, so sending the configs again replaces them at the broker instead
    // of adding to them.
    for (const MqttMessage& message :
         DiscoveryMessages(names_, *device_, QLatin1String(Build::Version)))
        client_.publish(message.topic, message.payload, message.retained, 1);
}

void MqttLink::setStatus(Light light, const QString& text) {
    if (light == light_ && text == statusText_)
        return;
    light_ = light;
    statusText_ = text;
    Q_EMIT statusChanged(light, text);
}

QString MqttLink::brokerName() const {
    return QStringLiteral("%1:%2").arg(settings_.host.trimmed()).arg(settings_.port);
}
