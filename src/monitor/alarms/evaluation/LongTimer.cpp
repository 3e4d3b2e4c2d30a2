/*
 * Splits a period into single-shot legs of at most longestLeg_ milliseconds and emits timeout only
 * when the last leg ends.
 */
#include "LongTimer.h"

#include <algorithm>

LongTimer::LongTimer(QObject* parent, qint64 longestLeg)
    : QObject(parent)
    , longestLeg_(std::clamp<qint64>(longestLeg, 1, LongestLeg)) {
    leg_.setSingleShot(true);
    // A coarse timer may end a leg early; joined legs would add that up.
    leg_.setTimerType(Qt::PreciseTimer);
    connect(&leg_, &QTimer::timeout, this, &LongTimer::legEnded);
}

void LongTimer::setPeriod(qint64 milliseconds) {
    milliseconds = std::max<qint64>(0, milliseconds);
    if (milliseconds == period_)
        return;
    period_ = milliseconds;
    if (active_)
        start();
}

void LongTimer::start() {
    active_ = true;
    remaining_ = period_;
    startLeg();
}

void LongTimer::stop() {
    active_ = false;
    leg_.stop();
}

void LongTimer::startLeg() {
    if (period_ <= 0) {
        leg_.stop();
        return;
    }
    // With a longest leg of 10 and a period of 25 the legs are 10, 10 and 5.
    const qint64 leg = std::min(remaining_, longestLeg_);
    remaining_ -= leg;
    leg_.start(int(leg));
}

void LongTimer::legEnded() {
    if (remaining_ > 0) {
        startLeg();
        return;
    }
    // The next period starts before the signal, so a slot that calls stop or setPeriod acts on the
    // new leg and is not undone here.
    remaining_ = period_;
    startLeg();
    Q_EMIT timeout();
}
