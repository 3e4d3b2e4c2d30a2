#pragma once

#include "WindowSettingsGroup.h"
#include "common/settings/SettingsStore.h"
#include "monitor/alarms/AlarmToggleGroup.h"
#include "monitor/alarms/webhook/WebhookSettingsGroup.h"
#include "monitor/cloud/CloudSettingsGroup.h"
#include "monitor/display/DisplaySettingsGroup.h"
#include "monitor/metrics/MetricsSettingsGroup.h"
#include "monitor/mqtt/MqttSettingsGroup.h"
#include "monitor/sensor/SensorSettingsGroup.h"

#include <QObject>

#include <array>
#include <vector>

class CloudLink;
class HistoryChart;
class MeasurementLog;
class TrayPresence;
struct MainWidgets;

// The main window's preferences: read once into the controls while the
// window is created, written back all together at close. Each room's group
// reads and writes its own values; the order across rooms is kept here. The
// controls are the working copy.
class MainSettings : public QObject {
    Q_OBJECT

public:
    // Once the values are in place, the read starts the cloud login and
    // hands on to the icons, the chart and the measurement log.
    MainSettings(const MainWidgets& widgets, SettingsStore& store, TrayPresence& tray,
                 HistoryChart& chart, MeasurementLog& log, CloudLink& cloud,
                 MonitorMetrics& metrics, MqttSettings& mqtt, WebhookSettings& webhook,
                 QObject* parent = nullptr);

    // The order in which the values are read, and written.
    static const std::vector<StoredValue>& readOrder();
    static const std::vector<StoredValue>& writeOrder();
    // Every value the rooms' groups declare.
    std::vector<StoredValue> declaredValues() const;

    // The few values the start-up needs before the window is created.
    void readStartupValues();
    void LeggiImpostazioni();
    void SalvaImpostazioni();

private:
    std::array<const SettingsGroup*, 8> groups() const;
    const SettingsGroup& groupOf(const StoredValue& value) const;

    SettingsStore& store_;
    TrayPresence& tray_;
    HistoryChart& chart_;
    MeasurementLog& log_;
    CloudLink& cloud_;
    SensorSettingsGroup sensor_;
    DisplaySettingsGroup display_;
    AlarmToggleGroup alarms_;
    CloudSettingsGroup cloudValues_;
    MetricsSettingsGroup metrics_;
    MqttSettingsGroup mqtt_;
    WebhookSettingsGroup webhook_;
    WindowSettingsGroup window_;
};
