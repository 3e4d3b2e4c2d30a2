// The MQTT link's pure parts: the names it uses, the state message, Home
// Assistant's discovery configs and the retry schedule.

#include "monitor/mqtt/MqttBackoff.h"
#include "monitor/mqtt/MqttPayloads.h"
#include "monitor/sensor/SensorReading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Builds a reading at a fixed moment. The raw report stays in Celsius whichever unit is asked for;
// fahrenheit changes just the flag and the unit text given to MakeReading. The result is taken
// with value() unchecked, so callers must pass numbers that MakeReading accepts.
SensorReading ReadingOf(double celsius, double humidity, bool fahrenheit, bool humidityModel) {
    SensorReport report;
    report.temperatureC = celsius;
    report.humidity = humidity;
    const QString unit = fahrenheit ? QStringLiteral("°F") : QStringLiteral("°C");
    // A fixed offset of 3600 seconds instead of local time keeps the expected text the same on a
    // machine in another time zone, and the 250 ms show whether fractions of a second survive.
    const QDateTime at(QDate(2026, 3, 14), QTime(13, 48, 20, 250), Qt::OffsetFromUTC, 3600);
    return {at, MakeReading(report, 0, fahrenheit, unit).value(), report, false, humidityModel};
}

// A payload that is no JSON object just causes a warning here. The returned object is then empty,
// so the caller's lookups find no keys, and the log shows the text that could not be used.
QJsonObject Json(const QByteArray& payload) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qWarning("not a JSON object: %s", payload.constData());
    return document.object();
}

// The serial holds a space, a slash and a hash. In MQTT a slash splits topic levels and a hash is
// a wildcard, so topics are expected to carry A1_b_2_ while the device's display name keeps the
// raw text.
const MqttDevice Humidity{QStringLiteral("A1 b/2#"), QStringLiteral("Pellago TH"),
                          QStringLiteral("Norvane srl"), true};

} // namespace

Q_DECLARE_METATYPE(MqttDevice)
Q_DECLARE_METATYPE(MqttSettings)

class tst_MqttPayloads : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void names_data() {
        QTest::addColumn<MqttDevice>("device");
        QTest::addColumn<MqttSettings>("settings");
        QTest::addColumn<QStringList>("expected"); // client id, base, prefix, node

        const MqttSettings defaults;
        MqttSettings given;
        // Spaces around a given name and slashes at its ends are dropped, while a slash inside
        // stays: "/home/hall/ " becomes home/hall and "ha/" becomes ha.
        given.clientId = QStringLiteral("  hall-monitor ");
        given.base = QStringLiteral("/home/hall/ ");
        given.discoveryPrefix = QStringLiteral("ha/");
        MqttSettings noPrefix;
        noPrefix.discoveryPrefix.clear();

        // Space, slash and hash each become one underscore. The prefix is joined to the serial by
        // a hyphen in the client id, a slash in the base and an underscore in the node.
        QTest::newRow("serial, made topic-safe")
            << Humidity << defaults
            << QStringList{"ventaro-A1_b_2_", "ventaro/A1_b_2_", "homeassistant",
                           "ventaro_A1_b_2_"};
        QTest::newRow("no serial: the model")
            << MqttDevice{{}, QStringLiteral("Pellago T+"), {}, false} << defaults
            << QStringList{"ventaro-Pellago_T_", "ventaro/Pellago_T_", "homeassistant",
                           "ventaro_Pellago_T_"};
        QTest::newRow("neither") << MqttDevice{} << noPrefix
                                 << QStringList{"ventaro-sensor", "ventaro/sensor", "homeassistant",
                                                "ventaro_sensor"};
        // The node still comes from the serial although client id and base are given, so renaming
        // those does not change the ids built from the node.
        QTest::newRow("given names win")
            << Humidity << given
            << QStringList{"hall-monitor", "home/hall", "ha", "ventaro_A1_b_2_"};
    }

    void names() {
        QFETCH(MqttDevice, device);
        QFETCH(MqttSettings, settings);
        QFETCH(QStringList, expected);
        const MqttNames names = ResolveNames(settings, device);
        QCOMPARE((QStringList{names.clientId, names.base, names.discoveryPrefix, names.node}),
                 expected);
        // State and availability hang below the base, but the hub's own status hangs below the
        // discovery prefix, so a changed prefix moves that topic too.
        QCOMPARE(names.availabilityTopic(), expected[1] + "/status");
        QCOMPARE(names.stateTopic(), expected[1] + "/state");
        QCOMPARE(names.hubStatusTopic(), expected[2] + "/status");
    }

    void retryDoublesUpToAMinute() {
        QList<int> schedule;
        for (int failures = 1; failures <= 9; ++failures)
            schedule.append(RetrySeconds(failures));
        // The wait is 2 to the power of failures minus one, capped: the seventh failure would give
        // 64 and is held at 60.
        QCOMPARE(schedule, (QList<int>{1, 2, 4, 8, 16, 32, 60, 60, 60}));
        // Doubling 999 times would overflow an int, so the cap must take hold before the power is
        // worked out in full.
        QCOMPARE(RetrySeconds(1000), 60);
    }

    // Whatever unit the display shows, the state is in degrees Celsius.
    void stateMessage_data() {
        QTest::addColumn<bool>("fahrenheit");
        QTest::addColumn<bool>("humidityModel");
        QTest::newRow("°C, humidity") << false << true;
        QTest::newRow("°F, humidity") << true << true;
        QTest::newRow("°F, temperature only") << true << false;
    }

    void stateMessage() {
        QFETCH(bool, fahrenheit);
        QFETCH(bool, humidityModel);
        // The expected derived values come from a Celsius reading in all rows, so a Fahrenheit row
        // fails if the display's converted numbers reach the message.
        const SensorReading celsius = ReadingOf(25, 50, false, true);
        const MqttState state =
            StateOf(ReadingOf(25, 50, fahrenheit, humidityModel), {true, false, false, true});
        const QJsonObject json = Json(StatePayload(state));
        QCOMPARE(json[QLatin1String("temperature")].toDouble(), 25.0);
        QCOMPARE(json[QLatin1String("time")].toString(),
                 QStringLiteral("2026-03-14T13:48:20.250+01:00"));
        // Compared as QJsonValue and not through toBool(), since a missing key would read as false
        // there and pass.
        QCOMPARE(json[QLatin1String("temperature_high")], QJsonValue(true));
        QCOMPARE(json[QLatin1String("temperature_low")], QJsonValue(false));
        QCOMPARE(json[QLatin1String("humidity_high")], QJsonValue(false));
        QCOMPARE(json[QLatin1String("humidity_low")], QJsonValue(true));
        // A temperature-only model leaves these keys out altogether instead of sending null or
        // zero; the two humidity flags checked above are sent in either case.
        const QStringList derived{"humidity", "dew_point", "apparent_temperature"};
        for (const QString& key : derived)
            QCOMPARE(json.contains(key), humidityModel);
        if (!humidityModel)
            return;
        QCOMPARE(json[QLatin1String("humidity")].toDouble(), 50.0);
        QCOMPARE(json[QLatin1String("dew_point")].toDouble(),
                 std::round(celsius.values.PuntoRugiada * 100) / 100);
        QCOMPARE(json[QLatin1String("apparent_temperature")].toDouble(),
                 std::round(celsius.values.TempPercepita * 100) / 100);
        // The comparison with the reading takes its expectation from a calculated value. This one
        // pins the dew point for 25 °C and 50 % to a fixed figure, with room for slightly
        // different formulas.
        QVERIFY(qAbs(json[QLatin1String("dew_point")].toDouble() - 13.86) < 0.05);
    }

    void theTimeCarriesItsOffset_data() {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("expected");
        // UTC is written as Z, not +00:00, and the milliseconds are there even when they are zero.
        QTest::newRow("UTC") << QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC)
                             << QStringLiteral("2026-01-02T03:04:05.000Z");
        QTest::newRow("west") << QDateTime(QDate(2026, 7, 1), QTime(23, 59, 59, 999),
                                           Qt::OffsetFromUTC, -4 * 3600)
                              << QStringLiteral("2026-07-01T23:59:59.999-04:00");
    }

    void theTimeCarriesItsOffset() {
        QFETCH(QDateTime, at);
        QFETCH(QString, expected);
        MqttState state;
        state.at = at;
        QCOMPARE(Json(StatePayload(state))[QLatin1String("time")].toString(), expected);
    }

    void discoveryConfigs_data() {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("deviceClass");
        QTest::addColumn<QString>("unit"); // empty: a binary sensor
        QTest::addColumn<QString>("valueTemplate");
        QTest::addColumn<bool>("needsHumidity");
        // The row tags double as object names: discoveryConfigs() reads the tag back to build the
        // expected ids, so a tag must equal the part filled in for %1.
        const QString sensor = QStringLiteral("ha/sensor/ventaro_A1_b_2_/%1/config");
        const QString binary = QStringLiteral("ha/binary_sensor/ventaro_A1_b_2_/%1/config");
        QTest::newRow("temperature") << sensor.arg("temperature") << "temperature"
                                     << "°C"
                                     << "{{ value_json.temperature }}" << false;
        QTest::newRow("humidity") << sensor.arg("humidity") << "humidity"
                                  << "%"
                                  << "{{ value_json.humidity }}" << true;
        QTest::newRow("dew_point") << sensor.arg("dew_point") << "temperature"
                                   << "°C"
                                   << "{{ value_json.dew_point }}" << true;
        QTest::newRow("apparent_temperature") << sensor.arg("apparent_temperature") << "temperature"
                                              << "°C"
                                              << "{{ value_json.apparent_temperature }}" << true;
        // High and low share one alarm entity, so the template joins both flags into ON or OFF,
        // the two payloads the config names.
        QTest::newRow("temperature_alarm")
            << binary.arg("temperature_alarm") << "problem"
            << ""
            << "{{ 'ON' if value_json.temperature_high or value_json.temperature_low else 'OFF' }}"
            << false;
        QTest::newRow("humidity_alarm")
            << binary.arg("humidity_alarm") << "problem"
            << ""
            << "{{ 'ON' if value_json.humidity_high or value_json.humidity_low else 'OFF' }}"
            << true;
    }

    void discoveryConfigs() {
        QFETCH(QString, topic);
        QFETCH(QString, deviceClass);
        QFETCH(QString, unit);
        QFETCH(QString, valueTemplate);
        QFETCH(bool, needsHumidity);
        MqttSettings settings;
        settings.discoveryPrefix = QStringLiteral("ha");
        const MqttNames names = ResolveNames(settings, Humidity);
        const QString object = QString::fromLatin1(QTest::currentDataTag());
        for (const bool humidity : {true, false}) {
            MqttDevice device = Humidity;
            device.humidity = humidity;
            const auto messages = DiscoveryMessages(names, device, QStringLiteral("1.2.3.4"));
            const auto found = std::find_if(messages.begin(), messages.end(),
                                            [&](const MqttMessage& m) { return m.topic == topic; });
            QVERIFY2(found != messages.end(), qPrintable(topic));
            // Discovery messages are retained so that a hub subscribing later still gets them from
            // the broker.
            QVERIFY(found->retained);
            // A model without humidity still gets a message on the topics that need it, with an
            // empty payload. In MQTT an empty retained message clears the one the broker holds, so
            // an entity announced earlier for this serial disappears.
            if (needsHumidity && !humidity) {
                QVERIFY(found->payload.isEmpty());
                continue;
            }
            const QJsonObject config = Json(found->payload);
            // The node already ends in the underscore that replaced the hash, hence two in a row:
            // ventaro_A1_b_2_ plus _temperature gives ventaro_A1_b_2__temperature.
            const QString id = "ventaro_A1_b_2__" + object;
            QCOMPARE(config[QLatin1String("unique_id")].toString(), id);
            QCOMPARE(config[QLatin1String("object_id")].toString(), id);
            QVERIFY(!config[QLatin1String("name")].toString().isEmpty());
            QCOMPARE(config[QLatin1String("state_topic")].toString(),
                     QStringLiteral("ventaro/A1_b_2_/state"));
            QCOMPARE(config[QLatin1String("value_template")].toString(), valueTemplate);
            QCOMPARE(config[QLatin1String("device_class")].toString(), deviceClass);
            QCOMPARE(config[QLatin1String("availability_topic")].toString(),
                     QStringLiteral("ventaro/A1_b_2_/status"));
            QCOMPARE(config[QLatin1String("payload_available")].toString(), "online");
            QCOMPARE(config[QLatin1String("payload_not_available")].toString(), "offline");
            if (unit.isEmpty()) {
                QCOMPARE(config[QLatin1String("payload_on")].toString(), "ON");
                QCOMPARE(config[QLatin1String("payload_off")].toString(), "OFF");
                QVERIFY(!config.contains(QLatin1String("unit_of_measurement")));
            } else {
                QCOMPARE(config[QLatin1String("unit_of_measurement")].toString(), unit);
                QCOMPARE(config[QLatin1String("state_class")].toString(), "measurement");
            }
            const QJsonObject deviceJson = config[QLatin1String("device")].toObject();
            QCOMPARE(deviceJson[QLatin1String("identifiers")].toArray(),
                     QJsonArray{"ventaro_A1_b_2_"});
            QCOMPARE(deviceJson[QLatin1String("name")].toString(), "Pellago TH A1 b/2#");
            QCOMPARE(deviceJson[QLatin1String("manufacturer")].toString(), "Norvane srl");
            QCOMPARE(deviceJson[QLatin1String("model")].toString(), "Pellago TH");
            QCOMPARE(deviceJson[QLatin1String("sw_version")].toString(), "1.2.3.4");
        }
    }
};

QTEST_GUILESS_MAIN(tst_MqttPayloads)
#include "tst_MqttPayloads.moc"
