#include "SimulatedTimers.h"

#include "monitor/shell/mainwindow/MainWidgets.h"

#include <QElapsedTimer>

bool SimulatedTimers::Period::due(qint64 elapsedMs) {
    if (periodMs <= 0 || elapsedMs < nextMs)
        return false;
    nextMs += periodMs;
    return true;
}

SimulatedTimers::SimulatedTimers(const MainWidgets& widgets, qsizetype expectedTicks)
    : w_(widgets)
    , autosave_{widgets.TimerAutoSave->interval(), widgets.TimerAutoSave->interval()}
    , alarmWait_{widgets.TimerAttesaAllarme->period(), widgets.TimerAttesaAllarme->period()} {
    // A timer of the window that is not running keeps its period of 0 here.
    if (!w_.TimerAutoSave->isActive())
        autosave_ = {};
    if (!w_.TimerAttesaAllarme->isActive())
        alarmWait_ = {};
    w_.TimerAutoSave->stop();
    w_.TimerAttesaAllarme->stop();
    autosaveTicks_.reserve(std::size_t(expectedTicks));
}

void SimulatedTimers::reach(qint64 elapsedMs) {
    while (autosave_.due(elapsedMs))
        tickAutosave();
    while (alarmWait_.due(elapsedMs)) {
        ++alarmWaits_;
        Q_EMIT w_.TimerAttesaAllarme->timeout();
    }
}

// QTimer's timeout is a private signal, so it is raised by name; its
// connection is direct, so the window's slot has run when this returns, as
// it has after the timer's own delivery.
void SimulatedTimers::tickAutosave() {
    QElapsedTimer spent;
    spent.start();
    QMetaObject::invokeMethod(w_.TimerAutoSave, "timeout");
    autosaveTicks_.add(double(spent.nsecsElapsed()) / 1e6);
}
