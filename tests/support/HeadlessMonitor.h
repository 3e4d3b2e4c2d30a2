#pragma once

#include <QProcess>
#include <QString>

// Starts the monitor program `program` as the service runs it: offscreen,
// its sensor the simulator playing `scenario`, its output in the test's.
inline void StartHeadlessMonitor(QProcess& monitor, const QString& program,
                                 const QString& scenario) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VENTARO_HID"), QStringLiteral("simulator:") + scenario);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    monitor.setProcessEnvironment(environment);
    monitor.setProcessChannelMode(QProcess::ForwardedChannels);
    monitor.start(program, QStringList());
}
