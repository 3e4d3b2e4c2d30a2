// The MQTT link's values in the settings store: every one goes back and
// forth, the password only protected.

#include "common/settings/MonitorValues.h"
#include "common/settings/SettingsStore.h"
#include "monitor/mqtt/MqttSettingsGroup.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Each test takes a file name of its own in the shared directory, so neither sees values the other
// stored.
class tst_MqttSettingsGroup : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private Q_SLOTS:
    void valuesGoBackAndForth() {
        const SettingsStore store(dir_.filePath(QStringLiteral("s.conf")));
        // Port, prefix and the enabled flag differ from their defaults, so a value lost on the way
        // cannot pass as the default read back.
        MqttSettings written{true,
                             QStringLiteral("broker.lan"),
                             8883,
                             true,
                             QStringLiteral("/etc/ventaro/ca.pem"),
                             QStringLiteral("hall"),
                             QStringLiteral("pa55 wörd"),
                             QStringLiteral("hall-monitor"),
                             QStringLiteral("home/hall"),
                             QStringLiteral("ha")};
        {
            // The block ends the key's life before the file is read from disk.
            auto key = store.open();
            QVERIFY(key);
            WriteMqttSettings(*key, written);
            QVERIFY(key->holdsBytes(MonitorValues::MqttPass));
        }
        QFile file(store.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Only the ASCII start of the password is searched for, so the check does not hinge on how
        // ö would be encoded.
        QVERIFY(!file.readAll().contains("pa55"));
        MqttSettings read;
        ReadMqttSettings(*store.open(), read);
        QCOMPARE(read, written);
    }

    void absentValuesKeepTheDefaults() {
        const SettingsStore store(dir_.filePath(QStringLiteral("empty.conf")));
        MqttSettings read;
        ReadMqttSettings(*store.open(), read);
        QCOMPARE(read, MqttSettings{});
        // Comparing with MqttSettings{} alone would pass with changed defaults too, so these are
        // spelled out.
        QCOMPARE(read.port, 1883);
        QCOMPARE(read.discoveryPrefix, QStringLiteral("homeassistant"));
        QVERIFY(!read.enabled);
    }
};

QTEST_GUILESS_MAIN(tst_MqttSettingsGroup)
#include "tst_MqttSettingsGroup.moc"
