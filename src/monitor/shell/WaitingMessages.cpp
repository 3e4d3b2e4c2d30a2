/*
 * Gathers the waiting state of several delivery queues for the status note and the metrics. Queues
 * are registered with watch before start, so signals raised while resuming already have listeners.
 */
#include "WaitingMessages.h"

#include "MainStrings.h"
#include "StatusNotes.h"
#include "common/delivery/PendingDelivery.h"
#include "common/settings/MonitorValues.h"
#include "common/settings/SettingsStore.h"
#include "monitor/metrics/MonitorMetrics.h"

#include <algorithm>

WaitingMessages::WaitingMessages(StatusNotes& notes, MonitorMetrics& metrics,
                                 const MainStrings& strings, QObject* parent)
    : QObject(parent)
    , notes_(notes)
    , metrics_(metrics)
    , strings_(strings) {}

void WaitingMessages::watch(PendingDelivery& pending, MetricsSnapshot::Delivery kind) {
    watched_.append(&pending);
    connect(&pending, &PendingDelivery::waitingChanged, this, [this, kind](bool waiting) {
        metrics_.setWaiting(kind, waiting);
        showCount();
    });
    connect(&pending, &PendingDelivery::retryEnded, this,
            [this, kind] { metrics_.retryMade(kind); });
}

void WaitingMessages::start(SettingsStore& store) {
    const auto key = store.open();
    // Unopened settings or a missing value give 24 hours; zero or less leaves the queue's own
    // limit unchanged.
    const int hours = key ? key->readInt(MonitorValues::DeliveryGiveUpHours).value_or(24) : 24;
    for (PendingDelivery* pending : std::as_const(watched_)) {
        if (hours > 0)
            pending->setGiveUpAfter(std::chrono::hours(hours));
        pending->resume();
    }
}

int WaitingMessages::count() const {
    // A queue adds one while it waits, so two waiting queues give 2 whatever each holds.
    return int(std::count_if(watched_.begin(), watched_.end(),
                             [](const PendingDelivery* pending) { return pending->waiting(); }));
}

void WaitingMessages::showCount() {
    const int waiting = count();
    // With nothing waiting the text stays empty, which removes the note from the panel.
    QString text;
    if (waiting == 1)
        text = strings_.strsMessaggioInAttesa;
    else if (waiting > 1)
        text = strings_.strsMessaggiInAttesa.arg(waiting);
    notes_.setWaiting(text);
}
