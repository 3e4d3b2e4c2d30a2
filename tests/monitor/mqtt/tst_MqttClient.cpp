// The MQTT client never waits on the network on its caller's thread: a
// connection is opened elsewhere, and a client closed or gone while it opens
// hears nothing of it.

#include "LocalMosquitto.h"
#include "monitor/mqtt/MqttClient.h"

#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <mosquitto.h>
#include <semaphore>
#include <thread>

namespace {

// A connector held shut until the test opens it, as a broker's name that
// takes its time to resolve would hold it.
struct Gate {
    MqttClient::Connector connector() {
        return [this](mosquitto* client, const char* host, int port, int keepAlive) {
            openedOn = std::this_thread::get_id();
            entered = true;
            // Bounded, so that a connector run on the test's own thread fails
            // the test instead of hanging it.
            released.try_acquire_for(std::chrono::seconds(20));
            const int code = mosquitto_connect_async(client, host, port, keepAlive);
            returned = true;
            return code;
        };
    }

    std::binary_semaphore released{0};
    std::atomic<bool> entered{false};
    std::atomic<bool> returned{false};
    std::thread::id openedOn;
};

} // namespace

class tst_MqttClient : public QObject {
    Q_OBJECT

    LocalMosquitto broker_;

    MqttClient::Options options(const QString& clientId) const {
        MqttClient::Options options;
        options.host = QStringLiteral("127.0.0.1");
        options.port = broker_.port();
        options.user = QLatin1String(LocalMosquitto::User);
        options.password = QLatin1String(LocalMosquitto::Password);
        options.clientId = clientId;
        options.willTopic = QStringLiteral("test/") + clientId;
        options.willPayload = "offline";
        return options;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(broker_.prepare(), qPrintable(broker_.error()));
        QVERIFY2(broker_.start(), qPrintable(broker_.error()));
    }

    void opensAwayFromItsCaller() {
        Gate gate;
        MqttClient client(nullptr, gate.connector());
        QSignalSpy connected(&client, &MqttClient::connected);
        client.open(options(QStringLiteral("away")));
        // The event loop turns while the opening waits.
        QTRY_VERIFY(gate.entered);
        QVERIFY(gate.openedOn != std::this_thread::get_id());
        gate.released.release();
        QTRY_COMPARE(connected.size(), 1);
        QVERIFY(client.isConnected());
    }

    void aClientGoneWhileOpeningHearsNothing_data() {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("closed") << false;
        QTest::newRow("destroyed") << true;
    }
    void aClientGoneWhileOpeningHearsNothing() {
        QFETCH(bool, destroyed);
        Gate gate;
        auto client = std::make_unique<MqttClient>(nullptr, gate.connector());
        QSignalSpy connected(client.get(), &MqttClient::connected);
        QSignalSpy ended(client.get(), &MqttClient::ended);
        client->open(options(QStringLiteral("gone")));
        QTRY_VERIFY(gate.entered);
        if (destroyed)
            client.reset();
        else
            client->close();
        gate.released.release();
        QTRY_VERIFY(gate.returned);

        // By the time another client has connected, the one let go would
        // have heard of its own connection too.
        MqttClient later;
        QSignalSpy laterConnected(&later, &MqttClient::connected);
        later.open(options(QStringLiteral("later")));
        QTRY_COMPARE(laterConnected.size(), 1);
        QCOMPARE(connected.size(), 0);
        QCOMPARE(ended.size(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_MqttClient)
#include "tst_MqttClient.moc"
