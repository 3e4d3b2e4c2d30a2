// A monitor's MQTT link alone in a process of its own, for a test to kill:
// connects to the local broker on the port given, with the keep-alive given,
// says "connected" on its output and waits.
//   mqtt_will_client <port> <base> <keep-alive seconds>

#include "LocalMosquitto.h"
#include "monitor/mqtt/MqttLink.h"
#include "monitor/sensor/SensorLink.h"
#include "monitor/sensor/hid/HidDevice.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4)
        return 2;
    SensorLink link;
    HidDevice device(
        {QString(), 0, 0, 0, QStringLiteral("Pellago TH"), QString(), QStringLiteral("WILL-1")},
        nullptr);
    link.selectDevice(&device);
    MqttSettings settings;
    settings.enabled = true;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = arguments[1].toInt();
    settings.user = QLatin1String(LocalMosquitto::User);
    settings.password = QLatin1String(LocalMosquitto::Password);
    settings.base = arguments[2];
    MqttLink mqtt(link);
    mqtt.setSettings(settings);
    mqtt.setKeepAliveSeconds(arguments[3].toInt());
    QObject::connect(&mqtt, &MqttLink::statusChanged, [](MqttLink::Light light) {
        if (light == MqttLink::Light::Connected) {
            std::puts("connected");
            std::fflush(stdout);
        }
    });
    mqtt.start();
    return app.exec();
}
