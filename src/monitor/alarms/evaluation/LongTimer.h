#pragma once

#include <QObject>
#include <QTimer>

// A periodic timer whose period may be longer than a Qt timer can hold
// (about 24.8 days in milliseconds): a wait of 365 days must tick after 365
// days, not wrap to a few hours. Long periods are covered in legs.
class LongTimer : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 LongestLeg = 0x7FFFFFFF;

    // A shorter longest leg lets tests see the legs joined.
    explicit LongTimer(QObject* parent = nullptr, qint64 longestLeg = LongestLeg);

    qint64 period() const { return period_; }
    // A period equal to the current one leaves a running timer undisturbed;
    // a different one restarts a running timer. A period of 0 never ticks.
    void setPeriod(qint64 milliseconds);
    bool isActive() const { return active_; }
    void start();
    void stop();

Q_SIGNALS:
    void timeout();

private:
    void startLeg();
    void legEnded();

    QTimer leg_;
    qint64 longestLeg_;
    qint64 period_ = 0;
    qint64 remaining_ = 0;
    bool active_ = false;
};
