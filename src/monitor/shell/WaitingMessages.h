#pragma once

#include "monitor/metrics/MetricsSnapshot.h"

#include <QList>
#include <QObject>

class MonitorMetrics;
class PendingDelivery;
class SettingsStore;
class StatusNotes;
struct MainStrings;

// The messages of every kind that wait for a retry, as the main window's
// status bar and the metrics show them.
class WaitingMessages : public QObject {
    Q_OBJECT

public:
    WaitingMessages(StatusNotes& notes, MonitorMetrics& metrics, const MainStrings& strings,
                    QObject* parent = nullptr);

    void watch(PendingDelivery& pending, MetricsSnapshot::Delivery kind);
    // Applies the stored time after which a message is given up, and takes
    // up what a previous run left waiting.
    void start(SettingsStore& store);
    int count() const;
    // In the active language.
    void showCount();

private:
    StatusNotes& notes_;
    MonitorMetrics& metrics_;
    const MainStrings& strings_;
    QList<PendingDelivery*> watched_;
};
