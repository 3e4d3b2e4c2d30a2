#pragma once

#include "DeliveryOutcome.h"
#include "Outbox.h"

#include <QJsonObject>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class Clock;

// The retries of one kind of message (the e-mail, the SMS, the push
// notification): at most one waits at a time, and a newer message of the
// kind takes its place, so that an outage never ends in a flood. A message
// whose attempt failed in a way that may pass is kept in the outbox before
// its retry is scheduled, retried with a growing pause until it is
// delivered, refused for good, or too old; what a previous run left waiting
// is picked up at the start.
class PendingDelivery : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(const DeliveryOutcome&)>;
    // Tries the message again; calls `done` once, later, on this thread.
    using Attempt = std::function<void(const QJsonObject& message, Done done)>;
    using Pauses = std::function<std::chrono::milliseconds(int retry)>;

    static constexpr std::chrono::hours DefaultGiveUp{24};

    // `kind` names the outbox file and the log lines ("email", "sms", "push").
    PendingDelivery(QString kind, Outbox outbox, const Clock& clock, Attempt attempt,
                    QObject* parent = nullptr);

    void setGiveUpAfter(std::chrono::hours hours) { giveUp_ = hours; }
    // The pauses between retries; the growing schedule unless set.
    void setPauses(Pauses pauses) { pauses_ = std::move(pauses); }

    // The first attempt of a new message ended.
    void firstAttemptEnded(const QJsonObject& message, const DeliveryOutcome& outcome);
    // Takes up the message a previous run left waiting, and tries it at once.
    void resume();

    bool waiting() const { return entry_.has_value(); }
    // Retries made of the waiting message.
    int retries() const { return entry_ ? entry_->retries : 0; }

Q_SIGNALS:
    // The message waits for retry number `retry`, due in `seconds`.
    void retryScheduled(int retry, qint64 seconds, const QString& reason);
    // Each retry's outcome, once it is known.
    void retryEnded(const DeliveryOutcome& outcome);
    // The message will not be tried again: refused for good, or too old.
    void givenUp(const QString& reason);
    void waitingChanged(bool waiting);

private:
    void keep(OutboxEntry entry);
    void retryNow();
    void retryDone(quint64 generation, const DeliveryOutcome& outcome);
    void scheduleNext();
    void drop();
    bool tooOld() const;

    QString kind_;
    Outbox outbox_;
    const Clock& clock_;
    Attempt attempt_;
    Pauses pauses_;
    std::chrono::hours giveUp_ = DefaultGiveUp;
    std::optional<OutboxEntry> entry_;
    QTimer timer_;
    bool attempting_ = false;
    // Tells a retry's outcome that its message has since been replaced.
    quint64 generation_ = 0;
};
