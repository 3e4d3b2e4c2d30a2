#pragma once

#include "SilenceWatch.h"

#include <QObject>

class Clock;
class QSlider;
class SensorLink;
struct SensorReading;

// Tells when the sensor of an acquisition falls silent and when it reports
// again: it follows the acquisitions on the link and looks at every second
// of one, by the clock given.
class SensorSilence : public QObject {
    Q_OBJECT

public:
    // `interval` is the sampling interval slider; all must outlive this.
    SensorSilence(const SensorLink& link, const Clock& clock, const QSlider& interval,
                  QObject* parent = nullptr);

    // An accepted reading, once every room has taken it.
    void heard(const SensorReading& reading);

Q_SIGNALS:
    // Nothing came since `since`: the last report, or the acquisition's start.
    void silent(const QDateTime& since);
    void reportsAgain();

private:
    void tell(SilenceWatch::Change change);

    const SensorLink& link_;
    const Clock& clock_;
    const QSlider& interval_;
    SilenceWatch watch_;
};
