#pragma once

#include <QDateTime>

// How long a sensor may go without a report before it counts as silent:
// three of its sampling intervals, and never less than a minute, so that one
// or two reports lost on the way raise nothing.
qint64 SilenceLimitMs(int intervalSeconds);

// Whether the sensor of an acquisition has gone silent, and since when. It
// is told when acquisitions start and stop and when reports arrive, and is
// asked while one runs. A silence is told once however long it lasts; it
// ends with the next report, in the same acquisition or a later one.
class SilenceWatch {
public:
    enum class Change { None, FellSilent, ReportsAgain };

    void begin(const QDateTime& start);
    // Nothing counts until the next start.
    void end();
    // `intervalSeconds` is the interval the report says the sensor samples at.
    Change heard(const QDateTime& at, int intervalSeconds);
    // `windowIntervalSeconds` is the interval the window asks of the sensor;
    // the longer of it and the sensor's own counts, so that a change not yet
    // taken by the sensor raises nothing.
    Change check(const QDateTime& now, int windowIntervalSeconds);
    // The acquisition ended without the user: its sensor went away or can no
    // longer be read. Nothing will come, so there is nothing to wait for.
    Change lost();

    bool isSilent() const { return silent_; }
    // The last report of the acquisition, or its start when none came.
    QDateTime since() const { return lastReport_.isValid() ? lastReport_ : start_; }

private:
    bool watching_ = false;
    bool silent_ = false;
    QDateTime start_;
    QDateTime lastReport_;
    int reportInterval_ = 0;
};
