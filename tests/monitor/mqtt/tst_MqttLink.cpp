// The MQTT link against a real broker on loopback: what it publishes, how it
// comes back after the broker went, how it fails, and its last will.

#include "FakeClock.h"
#include "LocalMosquitto.h"
#include "LogMessages.h"
#include "MqttWatch.h"
#include "common/log/DiagnosticLog.h"
#include "monitor/mqtt/MqttLink.h"
#include "monitor/sensor/SensorLink.h"
#include "monitor/sensor/hid/HidDevice.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The settings used here name no base, so the link derives it from the sensor's serial. "SN
// 0042/x" becomes SN_0042_x: the slash would otherwise add a topic level.
const QString Base = QStringLiteral("ventaro/SN_0042_x");
const QString Prefix = QStringLiteral("homeassistant");
// These four exist only for a sensor that measures humidity; the two below exist for both kinds.
// Together they make the six configs that allConfigs() waits for.
const QStringList HumidityObjects{"sensor/ventaro_SN_0042_x/humidity",
                                  "sensor/ventaro_SN_0042_x/dew_point",
                                  "sensor/ventaro_SN_0042_x/apparent_temperature",
                                  "binary_sensor/ventaro_SN_0042_x/humidity_alarm"};
const QStringList TemperatureObjects{"sensor/ventaro_SN_0042_x/temperature",
                                     "binary_sensor/ventaro_SN_0042_x/temperature_alarm"};

// For "sensor/ventaro_SN_0042_x/humidity" this gives
// homeassistant/sensor/ventaro_SN_0042_x/humidity/config.
QString ConfigTopic(const QString& object) {
    return Prefix + u'/' + object + QStringLiteral("/config");
}

// The report is in Celsius whatever the display unit; `fahrenheit` changes only the reading made
// from it. The time is fixed with an offset of 3600 s, so its text ends in +01:00 on any machine.
SensorReading ReadingOf(double celsius, double humidity, bool fahrenheit) {
    SensorReport report;
    report.temperatureC = celsius;
    report.humidity = humidity;
    const QString unit = fahrenheit ? QStringLiteral("°F") : QStringLiteral("°C");
    return {QDateTime(QDate(2026, 3, 14), QTime(13, 48, 20), Qt::OffsetFromUTC, 3600),
            MakeReading(report, 0, fahrenheit, unit).value(), report, false, true};
}

// A sensor link with a sensor selected, and the MQTT link following it.
struct Room {
    explicit Room(bool humidity)
        : device({QString(), 0, 0, 0, QStringLiteral("Pellago TH"), QStringLiteral("Norvane"),
                  QStringLiteral("SN 0042/x")},
                 nullptr)
        , mqtt(link) {
        // The sensor and its model are in place before anyone calls start(), so the first
        // announcement already knows the name, the serial and which entities apply.
        link.selectDevice(&device);
        link.setModel(humidity);
    }

    // mqtt takes a reference to link, so link has to be declared before it: members are built in
    // this order and destroyed in reverse, and the MQTT link goes first.
    SensorLink link;
    HidDevice device;
    MqttLink mqtt;
};

} // namespace

// Each test gets a freshly started broker from init() and builds its own room. The log file and
// the broker's preparation are shared by all tests, so checks on the log note its size first and
// read from there.
class tst_MqttLink : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    FakeClock clock_;
    LocalMosquitto broker_;
    std::unique_ptr<Room> room_;

    static QString logPath() { return LogFilePath(); }

    // Base and TLS are left at their defaults; a test that needs others changes the copy it gets.
    MqttSettings settings(quint16 port) const {
        MqttSettings settings;
        settings.enabled = true;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = port;
        settings.user = QLatin1String(LocalMosquitto::User);
        settings.password = QLatin1String(LocalMosquitto::Password);
        return settings;
    }

    void startRoom(bool humidity = true, MqttSettings given = {}) {
        room_ = std::make_unique<Room>(humidity);
        // `given` counts only when it is enabled; the default argument stands for the plain
        // settings on the broker's ordinary port. A test of the disabled link therefore cannot use
        // startRoom() and builds its room itself.
        room_->mqtt.setSettings(given.enabled ? given : settings(broker_.port()));
        room_->mqtt.start();
    }

    bool connected() const { return room_->mqtt.light() == MqttLink::Light::Connected; }

    // Every discovery config that went out, by topic.
    static QHash<QString, MqttWatch::Message> configs(const MqttWatch& watch) {
        // Keyed by topic, so a config sent twice counts once and the later message wins. An
        // emptied config counts too, as its topic still matches.
        QHash<QString, MqttWatch::Message> found;
        for (const MqttWatch::Message& message : watch.messages())
            if (message.topic.startsWith(Prefix + u'/') && message.topic.endsWith("/config"))
                found.insert(message.topic, message);
        return found;
    }

    static bool allConfigs(const MqttWatch& watch) {
        // Four and two make six for either kind of sensor, because a temperature sensor's link
        // empties the humidity topics instead of skipping them.
        return configs(watch).size() == HumidityObjects.size() + TemperatureObjects.size();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        InitLog({QStringLiteral("[1] "), dir_.filePath(QStringLiteral("Ventaro.log")), &clock_});
        QVERIFY2(broker_.prepare(), qPrintable(broker_.error()));
    }
    void init() { QVERIFY2(broker_.start(), qPrintable(broker_.error())); }
    void cleanup() {
        // The room goes before the broker, so the link ends while its broker still runs and does
        // not start retrying.
        room_.reset();
        QVERIFY(broker_.stop());
    }

    void offWhenNotEnabled() {
        room_ = std::make_unique<Room>(true);
        MqttSettings off = settings(broker_.port());
        off.enabled = false;
        room_->mqtt.setSettings(off);
        // Attached after setSettings(), so it counts only what start() and the reading bring
        // about, which must be nothing.
        QSignalSpy status(&room_->mqtt, &MqttLink::statusChanged);
        room_->mqtt.start();
        room_->link.announce(ReadingOf(25, 50, false));
        MqttWatch watch(broker_.port());
        QTRY_VERIFY(watch.ready());
        QVERIFY(watch.messages().isEmpty());
        QCOMPARE(status.count(), 0);
        QCOMPARE(room_->mqtt.light(), MqttLink::Light::Off);
    }

    // Online and every config retained, with humidity entities only for a
    // sensor that measures it: the others' topics are emptied.
    void announcesItselfToTheHub_data() {
        QTest::addColumn<bool>("humidity");
        QTest::newRow("humidity sensor") << true;
        QTest::newRow("temperature sensor") << false;
    }

    void announcesItselfToTheHub() {
        QFETCH(bool, humidity);
        // Subscribed before the room starts: the broker does not keep a message with an empty
        // payload, so the emptied topics can only be seen live.
        MqttWatch watch(broker_.port());
        QTRY_VERIFY(watch.ready());
        startRoom(humidity);
        QTRY_VERIFY(allConfigs(watch));
        // Looked up without waiting, so the online message has to reach the watch no later than
        // the last of the configs.
        const auto online = watch.last(Base + "/status");
        QVERIFY(online);
        QCOMPARE(online->payload, QByteArray("online"));
        QVERIFY(online->retained);
        const auto found = configs(watch);
        for (const QString& object : TemperatureObjects + HumidityObjects) {
            // A topic missing from the hash gives a default message that is not retained, so it
            // fails at the next check.
            const MqttWatch::Message config = found.value(ConfigTopic(object));
            QVERIFY2(config.retained, qPrintable(object));
            if (!humidity && HumidityObjects.contains(object)) {
                // An empty retained payload makes the broker forget the topic, which removes an
                // entity left there by an earlier announcement.
                QVERIFY2(config.payload.isEmpty(), qPrintable(object));
                continue;
            }
            const QJsonObject json = QJsonDocument::fromJson(config.payload).object();
            QCOMPARE(json[QLatin1String("state_topic")].toString(), Base + "/state");
            QCOMPARE(json[QLatin1String("availability_topic")].toString(), Base + "/status");
            QCOMPARE(json[QLatin1String("device")][QLatin1String("name")].toString(),
                     QStringLiteral("Pellago TH SN 0042/x"));
        }
        // A subscriber that comes later finds them kept by the broker.
        MqttWatch later(broker_.port());
        // The broker kept no emptied topic, so a late subscriber finds only the two temperature
        // configs where the early one saw six messages.
        QTRY_COMPARE(configs(later).size(), humidity ? 6 : 2);
        QTRY_COMPARE(later.lastPayload(Base + "/status"), QByteArray("online"));
    }

    // Each reading goes out once, in Celsius while the display shows
    // Fahrenheit, with the alarm states the evaluation reported.
    void readingsBecomeStateMessages() {
        MqttWatch watch(broker_.port(), Base + "/state");
        QTRY_VERIFY(watch.ready());
        startRoom();
        QTRY_VERIFY(connected());
        // The display would show 77 °F, but the message must carry 25. The first message is also
        // checked for its alarm states, so it has to wait for setAlarms() and not go out with the
        // reading.
        room_->link.announce(ReadingOf(25, 50, true));
        room_->mqtt.setAlarms(true, false, false, true);
        QTRY_COMPARE(watch.messages().size(), 1);
        const MqttWatch::Message state = watch.messages().first();
        QVERIFY(!state.retained);
        const QJsonObject json = QJsonDocument::fromJson(state.payload).object();
        QCOMPARE(json[QLatin1String("temperature")].toDouble(), 25.0);
        QCOMPARE(json[QLatin1String("humidity")].toDouble(), 50.0);
        // At 25 °C and 50 % the dew point is about 13.86 °C; the margin leaves room for a slightly
        // different formula. The apparent temperature is only checked to lie between 20 and 30.
        QVERIFY(qAbs(json[QLatin1String("dew_point")].toDouble() - 13.86) < 0.05);
        QVERIFY(qAbs(json[QLatin1String("apparent_temperature")].toDouble() - 25) < 5);
        QCOMPARE(json[QLatin1String("time")].toString(),
                 QStringLiteral("2026-03-14T13:48:20.000+01:00"));
        QCOMPARE(json[QLatin1String("temperature_high")], QJsonValue(true));
        QCOMPARE(json[QLatin1String("humidity_low")], QJsonValue(true));
        // An alarm that ends between readings is said at once.
        room_->mqtt.setAlarms(false, false, false, false);
        QTRY_COMPARE(watch.messages().size(), 2);
        const QJsonObject after = QJsonDocument::fromJson(watch.messages().last().payload).object();
        QCOMPARE(after[QLatin1String("temperature_high")], QJsonValue(false));
        QCOMPARE(after[QLatin1String("temperature")].toDouble(), 25.0);
    }

    // The broker goes and comes back: the link retries, says so, and
    // announces itself again to the broker that forgot everything.
    void comesBackWithTheBroker() {
        startRoom();
        QTRY_VERIFY(connected());
        // Taken after connecting, so that the lines of the first connection do not count in the
        // checks on the log.
        const qint64 logStart = QFileInfo(logPath()).size();
        QSignalSpy status(&room_->mqtt, &MqttLink::statusChanged);
        QVERIFY(broker_.stop());
        // A lost broker shows as Waiting and not as Failed: there is nothing the user has to put
        // right.
        QTRY_COMPARE(room_->mqtt.light(), MqttLink::Light::Waiting);
        QTRY_VERIFY2(room_->mqtt.statusText().contains("retrying in"),
                     qPrintable(room_->mqtt.statusText()));
        QVERIFY2(room_->mqtt.statusText().startsWith("connection lost"),
                 qPrintable(room_->mqtt.statusText()));
        QVERIFY(broker_.start());
        // Longer than the default wait, since the pause before a retry comes on top of the
        // connecting itself.
        QTRY_VERIFY_WITH_TIMEOUT(connected(), 10000);
        // Begun only after the link is back, so it relies on what the new broker retained. All six
        // configs can be there only if the link sent them again.
        MqttWatch watch(broker_.port());
        QTRY_VERIFY(allConfigs(watch));
        QTRY_COMPARE(watch.lastPayload(Base + "/status"), QByteArray("online"));
        const QStringList log = LogMessages(logPath(), logStart);
        // Exactly one line may announce the first retry, which comes after 1 s; the expression
        // covers the whole message from start to end.
        QVERIFY2(log.filter(QRegularExpression("^MQTT 127.0.0.1:\\d+: connection lost .*; "
                                               "retrying in 1 s$"))
                         .size() == 1,
                 qPrintable(log.join('\n')));
        QVERIFY2(log.last().startsWith("MQTT connected to 127.0.0.1:"), qPrintable(log.last()));
    }

    void theHubsRestartBringsTheConfigsAgain() {
        startRoom();
        MqttWatch watch(broker_.port());
        QTRY_VERIFY(watch.ready());
        QTRY_VERIFY(allConfigs(watch));
        // Forgets only the watch's own list. The broker does not send its retained messages again
        // by itself, so configs seen after this were newly published.
        watch.clear();
        watch.publish(Prefix + "/status", "offline");
        // Sent on the hub's status topic, homeassistant/status, which the link listens to;
        // "online" there is its cue to publish the configs once more.
        watch.publish(Prefix + "/status", "online");
        QTRY_VERIFY(allConfigs(watch));
        for (const MqttWatch::Message& config : configs(watch))
            QVERIFY(config.retained);
    }

    void aCleanStopSaysOffline() {
        startRoom();
        MqttWatch watch(broker_.port(), Base + "/status");
        QTRY_COMPARE(watch.lastPayload(Base + "/status"), QByteArray("online"));
        room_->mqtt.stop();
        // Checked without waiting: the light is off as soon as stop() returns, while the offline
        // message still has to travel through the broker.
        QCOMPARE(room_->mqtt.light(), MqttLink::Light::Off);
        QTRY_COMPARE(watch.lastPayload(Base + "/status"), QByteArray("offline"));
        QVERIFY(watch.last(Base + "/status")->retained);
    }

    // What the user must fix shows as a failure and a reason; the link keeps
    // trying. A TLS connection only stands with a certificate of a trusted
    // authority.
    void failuresSayWhy_data() {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<bool>("rightAuthority");
        QTest::addColumn<QString>("password");
        QTest::addColumn<MqttLink::Light>("light");
        QTest::addColumn<QString>("text");
        const QString right = QLatin1String(LocalMosquitto::Password);
        QTest::newRow("wrong password")
            << false << true << "wrong" << MqttLink::Light::Failed << "refused: bad credentials";
        QTest::newRow("untrusted certificate")
            << true << false << right << MqttLink::Light::Failed << "TLS failure:";
        QTest::newRow("TLS with the broker's authority")
            << true << true << right << MqttLink::Light::Connected << "connected to";
        QTest::newRow("TLS, wrong password")
            << true << true << "wrong" << MqttLink::Light::Failed << "refused: bad credentials";
    }

    void failuresSayWhy() {
        QFETCH(bool, tls);
        QFETCH(bool, rightAuthority);
        QFETCH(QString, password);
        QFETCH(MqttLink::Light, light);
        QFETCH(QString, text);
        MqttSettings given = settings(tls ? broker_.tlsPort() : broker_.port());
        given.tls = tls;
        // The unrelated authority did not sign the broker's certificate, so the TLS connection
        // must fail before any password is looked at.
        given.caFile = rightAuthority ? broker_.caFile() : broker_.unrelatedCaFile();
        given.password = password;
        const qint64 logStart = QFileInfo(logPath()).size();
        startRoom(true, given);
        QTRY_VERIFY2_WITH_TIMEOUT(room_->mqtt.light() == light,
                                  qPrintable(room_->mqtt.statusText()), 10000);
        QVERIFY2(room_->mqtt.statusText().startsWith(text), qPrintable(room_->mqtt.statusText()));
        // A failure is not the end of it: the status gives the reason first and then the pause
        // before the first retry.
        if (light == MqttLink::Light::Failed)
            QVERIFY2(room_->mqtt.statusText().endsWith("retrying in 1 s"),
                     qPrintable(room_->mqtt.statusText()));
        const QString log = LogMessages(logPath(), logStart).join('\n');
        QVERIFY2(log.contains(text), qPrintable(log));
        // The password must not reach the log. In the rows where it is "wrong", that also means no
        // message may use this word.
        QVERIFY(!log.contains(password));
    }

    // Killed without a word, the monitor is said offline by the broker within
    // one and a half keep-alive periods.
    void theLastWillSaysOffline() {
        MqttWatch watch(broker_.port(), QStringLiteral("will/status"));
        QTRY_VERIFY(watch.ready());
        QProcess client;
        // Errors of the client process appear in the test's own output; its standard output stays
        // separate and is read below.
        client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const int keepAlive = 5;
        client.start(QStringLiteral(MQTT_WILL_CLIENT),
                     {QString::number(broker_.port()), "will", QString::number(keepAlive)});
        QByteArray output;
        // The output is gathered because the word may arrive in pieces. A process that has ended
        // also ends the wait, and the check for "online" then fails.
        QTRY_VERIFY_WITH_TIMEOUT((output += client.readAllStandardOutput()).contains("connected") ||
                                     client.state() == QProcess::NotRunning,
                                 10000);
        QTRY_COMPARE(watch.lastPayload("will/status"), QByteArray("online"));
        // kill() leaves the process no chance to disconnect properly, and the broker publishes a
        // will only when that did not happen.
        client.kill();
        QVERIFY(client.waitForFinished());
        // One and a half keep-alive periods in milliseconds: 5 times 1500 is 7500. This is the
        // upper limit; the broker may notice the closed connection sooner.
        QTRY_COMPARE_WITH_TIMEOUT(watch.lastPayload("will/status"), QByteArray("offline"),
                                  keepAlive * 1500);
        QVERIFY(watch.last("will/status")->retained);
    }
};

QTEST_GUILESS_MAIN(tst_MqttLink)
#include "tst_MqttLink.moc"
