/*
 * Carries one waiting message from its failed first attempt to delivery, refusal or old age. A
 * transient failure goes through keep and scheduleNext to the timer, which fires retryNow; the
 * outcome comes back to retryDone, which schedules again or drops the message. The state shared by
 * these steps is the entry, the flag for an attempt in progress and a generation number that
 * changes whenever the entry is replaced or dropped. A message found on disk joins the same path
 * through resume.
 */
#include "PendingDelivery.h"

#include "RetrySchedule.h"
#include "common/log/DiagnosticLog.h"
#include "platform/Clock.h"

// The clock is held by reference and must outlive this object.
PendingDelivery::PendingDelivery(QString kind, Outbox outbox, const Clock& clock, Attempt attempt,
                                 QObject* parent)
    : QObject(parent)
    , kind_(std::move(kind))
    , outbox_(std::move(outbox))
    , clock_(clock)
    , attempt_(std::move(attempt))
    , pauses_([](int retry) { return std::chrono::milliseconds(RetryPause(retry)); }) {
    // Single shot, because each pause differs and scheduleNext starts the timer anew for each
    // retry.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &PendingDelivery::retryNow);
}

void PendingDelivery::firstAttemptEnded(const QJsonObject& message,
                                        const DeliveryOutcome& outcome) {
    // A refusal concerns the new message only; an older one that still waits keeps its entry and
    // its timer.
    if (outcome.kind == DeliveryOutcome::Kind::Permanent)
        return;
    if (outcome.kind == DeliveryOutcome::Kind::Delivered) {
        if (entry_)
            WriteLog(
                QStringLiteral("Outbox: waiting %1 dropped, a newer one was delivered").arg(kind_));
        // Called even when nothing waits in memory, so that a file left on disk goes too.
        drop();
        return;
    }
    // The newer message goes on with the older one's pauses.
    keep(OutboxEntry{message, clock_.now(), retries(), outcome.reason});
}

// The stored age is checked before anything is sent: an entry that passed the limit while the
// program was not running is given up without another attempt.
void PendingDelivery::resume() {
    std::optional<OutboxEntry> entry = outbox_.load(kind_);
    if (!entry)
        return;
    WriteLog(QStringLiteral("Outbox: a %1 waits since %2 (%3 retries)")
                 .arg(kind_, entry->firstAttempt.toString(Qt::ISODate))
                 .arg(entry->retries));
    ++generation_;
    entry_ = std::move(entry);
    Q_EMIT waitingChanged(true);
    if (tooOld()) {
        drop();
        Q_EMIT givenUp(QStringLiteral("older than %1 hours").arg(giveUp_.count()));
        return;
    }
    // A zero timer lets the caller finish first and makes the attempt from the event loop. Going
    // through scheduleNext would impose another pause.
    timer_.start(0);
}

void PendingDelivery::keep(OutboxEntry entry) {
    const bool wasWaiting = waiting();
    ++generation_;
    entry_ = std::move(entry);
    if (!wasWaiting)
        Q_EMIT waitingChanged(true);
    // With an attempt in progress, nothing is scheduled here. Its outcome reaches retryDone, which
    // sees the changed generation and schedules the newer entry.
    if (!attempting_)
        scheduleNext();
}

// Needs an entry. Gives up now if the next retry would fall past the limit, rather than wait for
// nothing: 23 h 50 min after the first attempt, a pause of 900 s would end at 24 h 5 min, beyond
// the default 24 hours.
void PendingDelivery::scheduleNext() {
    timer_.stop();
    const int retry = entry_->retries + 1;
    const auto pause = pauses_(retry);
    if (tooOld() || clock_.now().addMSecs(pause.count()) >
                        entry_->firstAttempt.addSecs(std::chrono::seconds(giveUp_).count())) {
        // Copied first, because drop clears the entry that holds it.
        const QString reason = entry_->reason;
        WriteLog(QStringLiteral("Outbox: %1 given up after %2 retries: %3")
                     .arg(kind_)
                     .arg(entry_->retries)
                     .arg(reason));
        drop();
        Q_EMIT givenUp(reason);
        return;
    }
    // Saved before the timer starts, so the file already holds the current retry count and reason
    // during the pause.
    outbox_.save(kind_, *entry_);
    const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(pause).count();
    WriteLog(QStringLiteral("Outbox: %1 retry %2 in %3 s: %4")
                 .arg(kind_)
                 .arg(retry)
                 .arg(seconds)
                 .arg(entry_->reason));
    timer_.start(pause);
    Q_EMIT retryScheduled(retry, seconds, entry_->reason);
}

void PendingDelivery::retryNow() {
    if (!entry_ || attempting_)
        return;
    attempting_ = true;
    // Captured by value, so the outcome can be matched to the message it was sent for, even if the
    // entry changes in the meantime.
    const quint64 generation = generation_;
    attempt_(entry_->message, [this, generation](const DeliveryOutcome& outcome) {
        retryDone(generation, outcome);
    });
}

// The flag is cleared first, since scheduling and further attempts depend on it. The outcome is
// announced even if the entry was dropped during the attempt.
void PendingDelivery::retryDone(quint64 generation, const DeliveryOutcome& outcome) {
    attempting_ = false;
    Q_EMIT retryEnded(outcome);
    if (!entry_)
        return;
    if (generation != generation_) {
        // A newer message took this one's place while it was on its way.
        scheduleNext();
        return;
    }
    // Counted only for the message that was really tried. With 2 retries made, a third that fails
    // leaves 3 here, and scheduleNext then asks for the pause before retry 4, 240 s in the default
    // schedule.
    ++entry_->retries;
    if (outcome.kind == DeliveryOutcome::Kind::Transient) {
        entry_->reason = outcome.reason;
        scheduleNext();
        return;
    }
    WriteLog(
        outcome.kind == DeliveryOutcome::Kind::Delivered
            ? QStringLiteral("Outbox: %1 delivered at retry %2").arg(kind_).arg(entry_->retries)
            : QStringLiteral("Outbox: %1 refused at retry %2: %3")
                  .arg(kind_)
                  .arg(entry_->retries)
                  .arg(outcome.reason));
    drop();
    if (outcome.kind == DeliveryOutcome::Kind::Permanent)
        Q_EMIT givenUp(outcome.reason);
}

// May be called with nothing waiting; the signal goes out only if an entry was there. The new
// generation keeps an outcome still on its way from being credited to a later message.
void PendingDelivery::drop() {
    timer_.stop();
    ++generation_;
    outbox_.remove(kind_);
    if (std::exchange(entry_, std::nullopt))
        Q_EMIT waitingChanged(false);
}

// Needs an entry. Reaching the limit exactly already counts as too old.
bool PendingDelivery::tooOld() const {
    return clock_.now() >= entry_->firstAttempt.addSecs(std::chrono::seconds(giveUp_).count());
}
