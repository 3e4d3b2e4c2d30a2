// What the MQTT link adds to one reading on the UI thread: the state message
// built and handed to libmosquitto's queue, with the link connected to a
// local broker. Against the same reading announced with no link listening.

#include "LocalMosquitto.h"
#include "monitor/mqtt/MqttLink.h"
#include "monitor/sensor/SensorLink.h"
#include "monitor/sensor/hid/HidDevice.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

SensorReading Reading() {
    SensorReport report;
    report.temperatureC = 23.45;
    report.humidity = 51.2;
    return {QDateTime::currentDateTime(),
            MakeReading(report, 0, true, QStringLiteral("°F")).value(), report, false, true};
}

void Announce(benchmark::State& state, SensorLink& link, QObject* receiver) {
    const SensorReading reading = Reading();
    for (auto _ : state) {
        link.announce(reading);
        QCoreApplication::sendPostedEvents(receiver);
    }
}

void BM_ReadingWithoutMqtt(benchmark::State& state) {
    SensorLink link;
    Announce(state, link, &link);
}

void BM_ReadingWithMqtt(benchmark::State& state) {
    LocalMosquitto broker;
    if (!broker.prepare() || !broker.start()) {
        state.SkipWithError(qPrintable(broker.error()));
        return;
    }
    SensorLink link;
    HidDevice device(
        {QString(), 0, 0, 0, QStringLiteral("Pellago TH"), QString(), QStringLiteral("BENCH")},
        nullptr);
    link.selectDevice(&device);
    MqttLink mqtt(link);
    MqttSettings settings;
    settings.enabled = true;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = broker.port();
    settings.user = QLatin1String(LocalMosquitto::User);
    settings.password = QLatin1String(LocalMosquitto::Password);
    mqtt.setSettings(settings);
    mqtt.start();
    if (!QTest::qWaitFor([&] { return mqtt.light() == MqttLink::Light::Connected; }, 10000)) {
        state.SkipWithError("the broker was not reached");
        return;
    }
    Announce(state, link, &mqtt);
}

} // namespace

BENCHMARK(BM_ReadingWithoutMqtt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadingWithMqtt)->Unit(benchmark::kMicrosecond);
