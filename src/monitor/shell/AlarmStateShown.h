#pragma once

#include "monitor/alarms/evaluation/ExceededLimits.h"

#include <QObject>

class AlarmEvaluation;
class Clock;
class ReadingViews;
class SensorLink;
class StatusNotes;
struct AlarmStrings;

// Shows the alarm state while a limit is exceeded: the quantity's values in
// the warning colour and, in the status bar, which limit and since when;
// until the values are back or the readings stop.
class AlarmStateShown : public QObject {
    Q_OBJECT

public:
    AlarmStateShown(const AlarmEvaluation& evaluation, const SensorLink& link, ReadingViews& views,
                    StatusNotes& notes, const AlarmStrings& strings, const Clock& clock,
                    QObject* parent = nullptr);

    // In the active language.
    void showText();

private:
    void checked(const LimitStates& states);
    void readingsStopped();
    void show();

    ReadingViews& views_;
    StatusNotes& notes_;
    const AlarmStrings& strings_;
    const Clock& clock_;
    ExceededLimits limits_;
};
