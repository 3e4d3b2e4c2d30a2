/*
 * Turns limit checks and the end of readings into what the window shows. Both signals update the
 * same record of exceeded limits, and the views and status note are redrawn only when that record
 * reports a change.
 */
#include "AlarmStateShown.h"

#include "StatusNotes.h"
#include "monitor/alarms/evaluation/AlarmEvaluation.h"
#include "monitor/display/ReadingViews.h"
#include "monitor/sensor/SensorLink.h"
#include "platform/Clock.h"

AlarmStateShown::AlarmStateShown(const AlarmEvaluation& evaluation, const SensorLink& link,
                                 ReadingViews& views, StatusNotes& notes,
                                 const AlarmStrings& strings, const Clock& clock, QObject* parent)
    : QObject(parent)
    , views_(views)
    , notes_(notes)
    , strings_(strings)
    , clock_(clock) {
    connect(&evaluation, &AlarmEvaluation::limitsChecked, this, &AlarmStateShown::checked);
    connect(&link, &SensorLink::acquisitionIdle, this, &AlarmStateShown::readingsStopped);
}

void AlarmStateShown::showText() {
    // Builds the text anew from the stored limits, so it can be called after a language switch
    // without a new check.
    notes_.setAlarm(limits_.text(strings_));
}

void AlarmStateShown::checked(const LimitStates& states) {
    if (limits_.update(states, clock_.now()))
        show();
}

void AlarmStateShown::readingsStopped() {
    // Without readings no further check would lift the alarm, so it is cleared here.
    if (limits_.clear())
        show();
}

void AlarmStateShown::show() {
    views_.showAlarmState(limits_.temperature(), limits_.humidity());
    showText();
}
