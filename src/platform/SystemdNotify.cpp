/*
 * Queues the ready message for the event loop and, if systemd asks for a watchdog, starts the
 * timer that pings it.
 */
#include "SystemdNotify.h"

#include <QTimer>

#include <systemd/sd-daemon.h>

#include <algorithm>
#include <chrono>

SystemdNotify::SystemdNotify(QObject* parent)
    : QObject(parent)
    , pings_(new QTimer(this)) {
    connect(pings_, &QTimer::timeout, this, [] { sd_notify(0, "WATCHDOG=1"); });
    QTimer::singleShot(0, this, &SystemdNotify::ready);
}

void SystemdNotify::stopping() {
    sd_notify(0, "STOPPING=1");
}

void SystemdNotify::ready() {
    sd_notify(0, "READY=1");
    uint64_t usec = 0;
    if (sd_watchdog_enabled(0, &usec) <= 0)
        return;
    using namespace std::chrono;
    // An interval of 30 s gives a ping every 15 s. The lower bound keeps an interval under 2 ms
    // from becoming 0, which would fire on every turn of the loop.
    pings_->start(std::max(duration_cast<milliseconds>(microseconds(usec) / 2), milliseconds(1)));
}
