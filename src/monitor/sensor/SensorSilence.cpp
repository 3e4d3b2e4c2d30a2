/*
 * Feeds a SilenceWatch from the link's signals and passes on what it finds. Starts, ticks and
 * losses come from the link, while readings come in through heard(). Each change the watch returns
 * ends in tell(), which logs it and emits the matching signal.
 */
#include "SensorSilence.h"

#include "SensorLink.h"
#include "common/log/DiagnosticLog.h"
#include "platform/Clock.h"

#include <QSlider>

SensorSilence::SensorSilence(const SensorLink& link, const Clock& clock, const QSlider& interval,
                             QObject* parent)
    : QObject(parent)
    , link_(link)
    , clock_(clock)
    , interval_(interval) {
    connect(&link_, &SensorLink::acquisitionStarted, this,
            [this] { watch_.begin(link_.state().InizioAcquisizione); });
    connect(&link_, &SensorLink::acquisitionIdle, this, [this] { watch_.end(); });
    connect(&link_, &SensorLink::acquisitionTick, this,
            [this] { tell(watch_.check(clock_.now(), interval_.value())); });
    // Arrives after acquisitionIdle has already ended the watch; lost() reports a silence even
    // then, unless one is already running.
    connect(&link_, &SensorLink::acquisitionLost, this, [this] { tell(watch_.lost()); });
}

// Passes the interval the sensor itself reports, which check() later weighs against the slider's.
void SensorSilence::heard(const SensorReading& reading) {
    tell(watch_.heard(reading.at, reading.report.interval));
}

void SensorSilence::tell(SilenceWatch::Change change) {
    switch (change) {
    case SilenceWatch::Change::None:
        return;
    case SilenceWatch::Change::FellSilent:
        WriteLog(QStringLiteral("sensor silent since ") +
                 watch_.since().toString(QStringLiteral("dd/MM/yy HH:mm:ss")));
        Q_EMIT silent(watch_.since());
        return;
    case SilenceWatch::Change::ReportsAgain:
        WriteLog(QStringLiteral("sensor reports again"));
        Q_EMIT reportsAgain();
        return;
    }
}
