/*
 * Keeps one running snapshot, fed by signals from the sensor link and the pipeline and by direct
 * calls for alarms and sends. It fills whether or not the endpoint is on. start() reads the listen
 * text once, so setListen() has to come first; the server then renders the snapshot afresh for
 * each scrape it answers. Nothing here locks, so direct calls belong on this object's thread.
 */
#include "MonitorMetrics.h"

#include "Exposition.h"
#include "ListenAddress.h"
#include "MetricsServer.h"
#include "common/log/DiagnosticLog.h"
#include "monitor/sensor/ReadingPipeline.h"
#include "monitor/sensor/SensorLink.h"
#include "monitor/sensor/hid/HidDevice.h"

#include <BuildSettings.h>

namespace {

// The conditional picks the counter itself, not a copy, so the increment lands in the snapshot.
void Count(MetricsSnapshot::Outcomes& outcomes, bool sent) {
    ++(sent ? outcomes.sent : outcomes.failed);
}

// The readings carry the display unit; the metrics always say Celsius.
double Celsius(double value, const Lettura& reading) {
    return reading.UnitaTemp.contains(u'F') ? ConvertTemperature(value, false) : value;
}

// The version is padded to four digits: 0x10a becomes "010A".
MetricsSnapshot::Sensor SensorOf(const HidDevice& device) {
    return {device.serialNumber(), device.productName(),
            QStringLiteral("%1").arg(device.version(), 4, 16, QLatin1Char('0')).toUpper()};
}

} // namespace

MonitorMetrics::MonitorMetrics(const SensorLink& link, ReadingPipeline& pipeline, QObject* parent)
    : QObject(parent)
    , link_(link) {
    snapshot_.buildVersion = QLatin1String(Build::Version);
    connect(&link, &SensorLink::readingArrived, this, &MonitorMetrics::readingArrived);
    connect(&link, &SensorLink::acquisitionStarted, this, [this] { snapshot_.acquiring = true; });
    connect(&link, &SensorLink::acquisitionIdle, this, [this] { snapshot_.acquiring = false; });
    connect(&pipeline, &ReadingPipeline::reportDropped, this,
            [this] { ++snapshot_.reportsDropped; });
}

void MonitorMetrics::start() {
    QString error;
    const std::optional<ListenAddress> address = ParseListenAddress(listen_, &error);
    if (!address) {
        // Blank text leaves `error` empty, so an endpoint that is simply switched off logs
        // nothing.
        if (!error.isEmpty())
            WriteLog(QStringLiteral("Metrics off: ") + error);
        return;
    }
    server_ = new MetricsServer([this] { return Exposition(snapshot_); }, this);
    if (!server_->listen(*address, &error)) {
        WriteLog(QStringLiteral("Metrics off: cannot listen on ") + listen_ + QStringLiteral(": ") +
                 error);
        // The pointer is cleared along with the delete, so port() goes back to 0.
        delete std::exchange(server_, nullptr);
        return;
    }
    // Logs the port really bound, which differs from the configured one when that is 0.
    WriteLog(
        QStringLiteral("Metrics on %1 port %2").arg(address->host.toString()).arg(server_->port()));
}

quint16 MonitorMetrics::port() const {
    return server_ ? server_->port() : 0;
}

void MonitorMetrics::readingArrived(const SensorReading& reading) {
    ++snapshot_.readings;
    const Lettura& values = reading.values;
    // Built anew for each reading, so humidity values from an earlier sensor cannot linger;
    // without a humidity model the optionals stay empty.
    MetricsSnapshot::Reading last{Celsius(values.Temperatura, values)};
    if (reading.humidityModel) {
        // Percent to ratio: 45 becomes 0.45.
        last.humidityRatio = values.Umidita / 100.0;
        last.dewPointCelsius = Celsius(values.PuntoRugiada, values);
        last.perceivedCelsius = Celsius(values.TempPercepita, values);
    }
    last.timestampSeconds = double(reading.at.toMSecsSinceEpoch()) / 1000.0;
    snapshot_.last = last;
    // With no current device, the sensor last seen stays in the snapshot.
    if (const HidDevice* device = link_.state().DispositivoCorrente)
        snapshot_.sensor = SensorOf(*device);
}

void MonitorMetrics::setAlarms(bool temperatureHigh, bool temperatureLow, bool humidityHigh,
                               bool humidityLow) {
    // The order must match the Alarm enum, whose values index this array.
    snapshot_.alarmActive = {temperatureHigh, temperatureLow, humidityHigh, humidityLow};
}

void MonitorMetrics::emailEnded(bool sent) {
    Count(snapshot_.emails, sent);
}

void MonitorMetrics::smsEnded(bool sent) {
    Count(snapshot_.sms, sent);
}

void MonitorMetrics::pushEnded(bool sent) {
    Count(snapshot_.push, sent);
}

void MonitorMetrics::setWaiting(MetricsSnapshot::Delivery kind, bool waiting) {
    // `kind` is a plain array index, so DeliveryCount must not be passed.
    snapshot_.waiting[kind] = waiting;
}

void MonitorMetrics::retryMade(MetricsSnapshot::Delivery kind) {
    ++snapshot_.retries[kind];
}
