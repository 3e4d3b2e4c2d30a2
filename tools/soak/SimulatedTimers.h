#pragma once

#include "Durations.h"

#include <QtGlobal>

struct MainWidgets;

// The window's timers count wall-clock time, which hardly moves while the
// soak plays a day in a minute or two. The two whose periods shape the run,
// the autosave and the alarm wait, are taken off the wall clock here and
// fired when the simulated clock reaches their due times, as they would
// fire in a real month. Each autosave tick is timed on the UI thread from
// its timeout to the return of the slot that writes the file.
class SimulatedTimers {
public:
    // Both periods count from now; `expectedTicks` sizes the record of
    // autosave ticks beforehand, so that it adds nothing to the resident
    // size measured during the run.
    SimulatedTimers(const MainWidgets& widgets, qsizetype expectedTicks);

    // Fires every timer due by `elapsedMs` since the start, in order.
    void reach(qint64 elapsedMs);

    qint64 autosavePeriodMs() const { return autosave_.periodMs; }
    const Durations& autosaveTicks() const { return autosaveTicks_; }
    int alarmWaits() const { return alarmWaits_; }

private:
    struct Period {
        qint64 periodMs = 0;
        qint64 nextMs = 0;

        // Whether a tick is due by `elapsedMs`; moves on to the next one.
        bool due(qint64 elapsedMs);
    };

    void tickAutosave();

    const MainWidgets& w_;
    Period autosave_;
    Period alarmWait_;
    Durations autosaveTicks_;
    int alarmWaits_ = 0;
};
