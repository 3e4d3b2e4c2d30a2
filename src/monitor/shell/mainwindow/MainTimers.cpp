#include "MainWidgets.h"
#include "RibbonKit.h"
#include "WindowAreas.h"
#include "monitor/alarms/evaluation/LongTimer.h"

#include <QTimer>

namespace {

QTimer* newTimer(QObject* owner, const char* name, int interval) {
    auto* timer = Named(new QTimer(owner), name);
    timer->setInterval(interval);
    return timer;
}

LongTimer* newLongTimer(QObject* owner, const char* name, qint64 period) {
    auto* timer = Named(new LongTimer(owner), name);
    timer->setPeriod(period);
    return timer;
}

} // namespace

void BuildTimers(QObject* form, MainWidgets& w) {
    w.Timer1 = newTimer(form, "Timer1", 1000);
    w.TimerAttesaAllarme = newLongTimer(form, "TimerAttesaAllarme", 3600000);
    // Their periods come from the autosave period and the regular e-mail
    // schedule.
    w.TimerAutoSave = newTimer(form, "TimerAutoSave", 0);
    w.TimerEmailFunzionamRegolare = newLongTimer(form, "TimerEmailFunzionamRegolare", 0);
    // The first check comes soon after the start, the later ones weekly.
    w.TimerAutoUpdate = newTimer(form, "TimerAutoUpdate", 2000);
    w.TimerProgressBarLogin = newTimer(form, "TimerProgressBarLogin", 100);

    // The alarm actions are re-armed every hour from the start.
    w.TimerAttesaAllarme->start();
}
