/*
 * Feeds a monitor with made-up readings: the folder variables are set first, a silent sensor is
 * created and selected, then Report passes encoded values straight to the window's handler for
 * that device.
 */
#include "SimulatedRoom.h"

#include "monitor/sensor/SensorLinkState.h"
#include "monitor/sensor/simulator/ScenarioParser.h"

#include <QDir>
#include <QTest>

#include <cmath>

void UseScratchFolders(const QTemporaryDir& scratch) {
    // Each variable gets a subfolder named after itself, so the three locations stay apart.
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "VENTARO_DATA_DIR"})
        qputenv(variable, QDir(scratch.path()).filePath(QString::fromLatin1(variable)).toUtf8());
}

std::unique_ptr<SimulatedHidBackend> QuietSensor() {
    QString error;
    auto parsed = ParseScenario(QStringLiteral("device product=\"Pellago RH\" pace=86400000\n"),
                                QStringLiteral("picture"), QDir::current(), &error);
    return parsed ? std::make_unique<SimulatedHidBackend>(std::move(*parsed)) : nullptr;
}

bool SensorSelected(MonitorFixture& monitor) {
    return QTest::qWaitFor([&] { return monitor.form().sensorLink().DispositivoCorrente; });
}

void Report(MonitorFixture& monitor, double temperature, double humidity) {
    // Hundredths, high byte first: 21.5 becomes 2150, sent as 0x08 0x66; a negative temperature
    // goes out in two's complement, -0.5 as 0xFF 0xCE.
    const int t = int(std::lround(temperature * 100));
    const int h = int(std::lround(humidity * 100));
    const QList<quint8> report{
        quint8((t >> 8) & 0xFF), quint8(t & 0xFF), 0, quint8(h >> 8), quint8(h & 0xFF), 0, 1, 0};
    monitor.form().HidCtlDeviceData(monitor.form().sensorLink().DispositivoCorrente, 0,
                                    report.constData(), quint16(report.size()));
}
