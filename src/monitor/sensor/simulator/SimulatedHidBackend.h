#pragma once

#include "monitor/sensor/simulator/Scenario.h"
#include "platform/HidBackend.h"

#include <QElapsedTimer>
#include <QTimer>

#include <memory>

class SimulatedAttachment;

// HID devices played from a scenario instead of the machine's hardware.
// Every device starts plugged in, except one whose earliest scheduled event
// plugs it in. The scenario's plug and unplug events are timed from the
// backend's creation and played on its thread.
class SimulatedHidBackend final : public HidBackend {
    Q_OBJECT

public:
    explicit SimulatedHidBackend(Scenario scenario, QObject* parent = nullptr);
    ~SimulatedHidBackend() override;

    // Null with "<file>:<line>: <reason>" in error when the file is unreadable
    // or wrong.
    static std::unique_ptr<SimulatedHidBackend> fromScenarioFile(const QString& path,
                                                                 QString* error);
    // The path under which the scenario's device at deviceIndex is listed.
    static QString devicePath(int deviceIndex);

    QList<HidDeviceInfo> enumerate() override;
    std::unique_ptr<HidConnection> open(const QString& path) override;

    // Pull the device out or plug it in at once, as a scheduled event does.
    // A device plugged in again is a fresh one: its reports start over.
    void unplugNow(int deviceIndex);
    void plugNow(int deviceIndex);

private:
    struct Socket {
        ScenarioDevice device;
        std::shared_ptr<SimulatedAttachment> attachment; // null while unplugged
    };

    void plugInitially();
    void playDueEvents();
    void scheduleNextEvent();
    int indexOfPath(const QString& path) const;

    QList<Socket> sockets_;
    QList<ScenarioEvent> events_; // in the order they fall due
    qsizetype nextEvent_ = 0;
    QElapsedTimer sinceStart_;
    QTimer eventTimer_;
};
