/*
 * Turns a reading into the JSON state message and describes the sensor to Home Assistant as a set
 * of entities. StateOf() brings the values to Celsius and leaves out what the sensor does not
 * measure; StatePayload() rounds and writes them. DiscoveryMessages() walks the Entities table and
 * gives each row a retained message, whose config has a template that picks the value out of that
 * state message. The two halves meet in the JSON keys, so a key renamed in StatePayload() must be
 * renamed in the templates too.
 */
#include "MqttPayloads.h"

#include "monitor/sensor/SensorReading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// Hundredths are as fine as the sensor measures; more would only show the
// noise of a unit conversion.
double Hundredths(double value) {
    // 21.456 becomes 2145.6, then 2146, then 21.46; halves go away from zero.
    return std::round(value * 100) / 100;
}

// The unit text travels with the reading; one that contains an F, such as "°F", has its
// temperatures converted, and any other is taken as Celsius already.
double Celsius(double value, const Lettura& reading) {
    return reading.UnitaTemp.contains(u'F') ? ConvertTemperature(value, false) : value;
}

void PutOptional(QJsonObject& object, const char* name, const std::optional<double>& value) {
    if (value)
        object.insert(QLatin1String(name), Hundredths(*value));
}

// One row per entity; object goes into both the topic and the unique id, so changing it makes a
// new entity and leaves the old retained config at the broker.
struct Entity {
    const char* component;
    const char* object;
    const char* name;
    const char* deviceClass;
    const char* unit; // null for a binary sensor
    const char* valueTemplate;
    bool needsHumidity;
};

const Entity Entities[] = {
    {"sensor", "temperature", "Temperature", "temperature", "°C", "{{ value_json.temperature }}",
     false},
    {"sensor", "humidity", "Humidity", "humidity", "%", "{{ value_json.humidity }}", true},
    {"sensor", "dew_point", "Dew point", "temperature", "°C", "{{ value_json.dew_point }}", true},
    {"sensor", "apparent_temperature", "Apparent temperature", "temperature", "°C",
     "{{ value_json.apparent_temperature }}", true},
    {"binary_sensor", "temperature_alarm", "Temperature alarm", "problem", nullptr,
     "{{ 'ON' if value_json.temperature_high or value_json.temperature_low else 'OFF' }}", false},
    {"binary_sensor", "humidity_alarm", "Humidity alarm", "problem", nullptr,
     "{{ 'ON' if value_json.humidity_high or value_json.humidity_low else 'OFF' }}", true},
};

QJsonObject DeviceObject(const MqttNames& names, const MqttDevice& device,
                         const QString& softwareVersion) {
    const QString model = device.model.isEmpty() ? QStringLiteral("Ventaro sensor") : device.model;
    const QString name =
        device.serial.isEmpty() ? model : model + QStringLiteral(" ") + device.serial;
    // The node is the one identifier each config carries, which is what makes Home Assistant group
    // the entities as one device.
    return {{QStringLiteral("identifiers"), QJsonArray{names.node}},
            {QStringLiteral("name"), name},
            {QStringLiteral("manufacturer"),
             device.manufacturer.isEmpty() ? QStringLiteral("Norvane") : device.manufacturer},
            {QStringLiteral("model"), model},
            {QStringLiteral("sw_version"), softwareVersion}};
}

QJsonObject ConfigOf(const Entity& entity, const MqttNames& names, const QJsonObject& device) {
    const QString id = names.node + u'_' + QLatin1String(entity.object);
    QJsonObject config{{QStringLiteral("name"), QString::fromUtf8(entity.name)},
                       {QStringLiteral("unique_id"), id},
                       {QStringLiteral("object_id"), id},
                       {QStringLiteral("state_topic"), names.stateTopic()},
                       {QStringLiteral("value_template"), QLatin1String(entity.valueTemplate)},
                       {QStringLiteral("device_class"), QLatin1String(entity.deviceClass)},
                       {QStringLiteral("availability_topic"), names.availabilityTopic()},
                       {QStringLiteral("payload_available"), QLatin1String(PayloadOnline)},
                       {QStringLiteral("payload_not_available"), QLatin1String(PayloadOffline)},
                       {QStringLiteral("device"), device}};
    // The unit decides the kind: with one it is a measured value, without one an on/off state
    // whose payloads must equal the words the value template yields. fromUtf8 matters for "°C",
    // whose degree sign takes two bytes and would turn into two characters as Latin-1.
    if (entity.unit) {
        config.insert(QStringLiteral("state_class"), QStringLiteral("measurement"));
        config.insert(QStringLiteral("unit_of_measurement"), QString::fromUtf8(entity.unit));
    } else {
        config.insert(QStringLiteral("payload_on"), QStringLiteral("ON"));
        config.insert(QStringLiteral("payload_off"), QStringLiteral("OFF"));
    }
    return config;
}

} // namespace

MqttState StateOf(const SensorReading& reading, const MqttAlarms& alarms) {
    const Lettura& values = reading.values;
    MqttState state{reading.at, Celsius(values.Temperatura, values), {}, {}, {}, alarms};
    // Without humidity the three optional fields stay empty whatever the reading holds in them, so
    // their keys are missing from the message.
    if (reading.humidityModel) {
        state.humidity = values.Umidita;
        state.dewPoint = Celsius(values.PuntoRugiada, values);
        state.apparentTemperature = Celsius(values.TempPercepita, values);
    }
    return state;
}

QByteArray StatePayload(const MqttState& state) {
    // A local time is written by Qt without its offset; moved to a fixed offset of the same size
    // it keeps its clock time and ends in, say, +02:00.
    QJsonObject object{
        {QStringLiteral("temperature"), Hundredths(state.temperature)},
        {QStringLiteral("time"),
         state.at.toOffsetFromUtc(state.at.offsetFromUtc()).toString(Qt::ISODateWithMs)},
        {QStringLiteral("temperature_high"), state.alarms.temperatureHigh},
        {QStringLiteral("temperature_low"), state.alarms.temperatureLow},
        {QStringLiteral("humidity_high"), state.alarms.humidityHigh},
        {QStringLiteral("humidity_low"), state.alarms.humidityLow}};
    PutOptional(object, "humidity", state.humidity);
    PutOptional(object, "dew_point", state.dewPoint);
    PutOptional(object, "apparent_temperature", state.apparentTemperature);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::vector<MqttMessage> DiscoveryMessages(const MqttNames& names, const MqttDevice& device,
                                           const QString& softwareVersion) {
    const QJsonObject deviceObject = DeviceObject(names, device, softwareVersion);
    std::vector<MqttMessage> messages;
    for (const Entity& entity : Entities) {
        const QString topic = names.discoveryPrefix + u'/' + QLatin1String(entity.component) +
                              u'/' + names.node + u'/' + QLatin1String(entity.object) +
                              QStringLiteral("/config");
        // A sensor without humidity still yields all six messages: configs for the temperature and
        // its alarm, empty payloads for the other four.
        const bool shown = device.humidity || !entity.needsHumidity;
        const QByteArray payload = shown ? QJsonDocument(ConfigOf(entity, names, deviceObject))
                                               .toJson(QJsonDocument::Compact)
                                         : QByteArray();
        messages.push_back({topic, payload, true});
    }
    return messages;
}
