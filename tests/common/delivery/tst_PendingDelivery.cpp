// The retries of one kind of message: what waits, what replaces it, what the
// outbox keeps across runs, and when a message is given up.

#include "FakeClock.h"
#include "LogMessages.h"
#include "common/delivery/PendingDelivery.h"
#include "common/delivery/RetrySchedule.h"
#include "common/log/DiagnosticLog.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <deque>

using namespace std::chrono_literals;

namespace {

// Peer and stored() read the text back under this same key, which is how a test tells one message
// from another.
QJsonObject Message(const QString& text) {
    return {{QStringLiteral("text"), text}};
}

// Stands in for the sender: records what it was asked to send and answers
// each attempt with the next scripted outcome, or leaves it hanging.
struct Peer {
    // Used up from the front, one per attempt. A retry that finds it empty gets no answer until
    // the test gives one through `hanging`.
    std::deque<DeliveryOutcome> outcomes;
    QStringList tried;
    // The completion callback of the unanswered attempt. Calling it ends that attempt with the
    // outcome the test chooses.
    PendingDelivery::Done hanging;

    // The returned function keeps a pointer to this Peer, so the Peer has to stay at its address
    // for as long as a PendingDelivery may call it.
    PendingDelivery::Attempt attempt() {
        return [this](const QJsonObject& message, PendingDelivery::Done done) {
            tried.append(message.value(QStringLiteral("text")).toString());
            if (outcomes.empty()) {
                hanging = std::move(done);
                return;
            }
            const DeliveryOutcome outcome = outcomes.front();
            outcomes.pop_front();
            // The answer arrives from the event loop, not from inside the attempt, so a test can
            // still see the message waiting after it has started a retry.
            QTimer::singleShot(0, [done, outcome] { done(outcome); });
        };
    }
};

} // namespace

class tst_PendingDelivery : public QObject {
    Q_OBJECT

    FakeClock clock_;
    QTemporaryDir dir_;
    Peer peer_;
    // Declared after the clock and the peer it uses, so it is destroyed before them.
    std::unique_ptr<PendingDelivery> pending_;

    QString folder() const { return dir_.filePath(QStringLiteral("outbox")); }

    // Builds a PendingDelivery over the same folder, clock and peer each time. Calling it again
    // therefore plays the part of a new run of the program that finds the previous run's outbox.
    std::unique_ptr<PendingDelivery> make() {
        auto pending = std::make_unique<PendingDelivery>(QStringLiteral("email"), Outbox(folder()),
                                                         clock_, peer_.attempt());
        // The real schedule starts at 30 seconds; one millisecond lets the retries finish within
        // the five seconds that QTRY_VERIFY waits by default.
        pending->setPauses([](int) { return 1ms; });
        return pending;
    }

    // Reads the message text straight from the outbox file, past PendingDelivery, to show what
    // another run would find. A missing or unparsable file gives an empty string.
    QString stored() const {
        QFile file(Outbox(folder()).fileOf(QStringLiteral("email")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll())
            .object()
            .value(QStringLiteral("message"))
            .toObject()
            .value(QStringLiteral("text"))
            .toString();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        InitLog({QStringLiteral("[1] "), QStringLiteral("Ventaro.log"), &clock_});
    }

    void init() {
        // Assigning a new Peer empties the script and the record but keeps the object's address,
        // which the attempt function holds.
        peer_ = Peer();
        // Without this, a message left in the outbox by one test could be taken up by the next.
        QDir(folder()).removeRecursively();
        pending_ = make();
    }

    void thePausesGrowThenStay_data() {
        QTest::addColumn<int>("retry");
        QTest::addColumn<int>("seconds");
        QTest::newRow("first") << 1 << 30;
        QTest::newRow("second") << 2 << 60;
        QTest::newRow("third") << 3 << 120;
        QTest::newRow("fourth") << 4 << 240;
        QTest::newRow("fifth") << 5 << 480;
        // Doubling ends here: 30, 60, 120, 240 and 480 would be followed by 960, but the pause is
        // held at 900 seconds, and the fiftieth retry still gets the same.
        QTest::newRow("sixth") << 6 << 900;
        QTest::newRow("fiftieth") << 50 << 900;
    }
    void thePausesGrowThenStay() {
        QFETCH(int, retry);
        QFETCH(int, seconds);
        QCOMPARE(RetryPause(retry).count(), seconds);
    }

    void aFailureThatMayPassIsKeptAndRetriedUntilDelivered() {
        QSignalSpy scheduled(pending_.get(), &PendingDelivery::retryScheduled);
        // The first attempt is reported by the test itself, so these two outcomes answer the
        // retries: the first fails with "still down", the second delivers.
        peer_.outcomes = {DeliveryOutcome::transient(QStringLiteral("still down")),
                          DeliveryOutcome::delivered()};
        pending_->firstAttemptEnded(Message(QStringLiteral("alarm")),
                                    DeliveryOutcome::transient(QStringLiteral("refused")));
        QCOMPARE(stored(), QStringLiteral("alarm"));
        QVERIFY(pending_->waiting());
        QTRY_VERIFY(!pending_->waiting());
        QCOMPARE(peer_.tried, QStringList({"alarm", "alarm"}));
        // Two retries are announced, each with its number and the reason for the failure before
        // it: retry 1 because of "refused", retry 2 because of "still down". The delivery that
        // follows announces nothing more.
        QCOMPARE(scheduled.size(), 2);
        QCOMPARE(scheduled.at(0).at(0).toInt(), 1);
        QCOMPARE(scheduled.at(0).at(2).toString(), QStringLiteral("refused"));
        QCOMPARE(scheduled.at(1).at(0).toInt(), 2);
        QCOMPARE(scheduled.at(1).at(2).toString(), QStringLiteral("still down"));
        // Delivery has to remove the file, or the next run would send the message again.
        QVERIFY(!QFile::exists(Outbox(folder()).fileOf(QStringLiteral("email"))));
    }

    void aRefusalIsNeverRetried_data() {
        QTest::addColumn<bool>("atTheFirstAttempt");
        QTest::newRow("first attempt") << true;
        QTest::newRow("a retry") << false;
    }
    void aRefusalIsNeverRetried() {
        QFETCH(bool, atTheFirstAttempt);
        QSignalSpy givenUp(pending_.get(), &PendingDelivery::givenUp);
        const DeliveryOutcome refusal = DeliveryOutcome::permanent(QStringLiteral("535 bad login"));
        // Refused at the first attempt, the message never reaches the peer, so `tried` stays
        // empty. Refused at a retry, it has been tried once and givenUp carries the reason.
        if (atTheFirstAttempt) {
            pending_->firstAttemptEnded(Message(QStringLiteral("alarm")), refusal);
        } else {
            peer_.outcomes = {refusal};
            pending_->firstAttemptEnded(Message(QStringLiteral("alarm")),
                                        DeliveryOutcome::transient(QStringLiteral("down")));
            QTRY_COMPARE(givenUp.size(), 1);
            QCOMPARE(givenUp.at(0).at(0).toString(), QStringLiteral("535 bad login"));
        }
        QVERIFY(!pending_->waiting());
        QCOMPARE(peer_.tried.size(), atTheFirstAttempt ? 0 : 1);
        QVERIFY(!QFile::exists(Outbox(folder()).fileOf(QStringLiteral("email"))));
    }

    void theNewestMessageTakesTheWaitingOnesPlace() {
        // An hour's pause keeps any retry from starting while the three failures come in, so they
        // compete for the single waiting place.
        pending_->setPauses([](int) { return 1h; });
        for (const char* text : {"first", "second", "third"})
            pending_->firstAttemptEnded(Message(QString::fromLatin1(text)),
                                        DeliveryOutcome::transient(QStringLiteral("down")));
        QCOMPARE(stored(), QStringLiteral("third"));
        pending_->setPauses([](int) { return 1ms; });
        peer_.outcomes = {DeliveryOutcome::delivered()};
        // Does not sit out the hour: the message waiting at this point, "third", goes out under
        // the new short pause, and the two it replaced are never tried.
        pending_->resume();
        QTRY_VERIFY(!pending_->waiting());
        QCOMPARE(peer_.tried, QStringList({"third"}));
    }

    void aDeliveredNewerMessageEndsTheWait() {
        pending_->setPauses([](int) { return 1h; });
        pending_->firstAttemptEnded(Message(QStringLiteral("old")),
                                    DeliveryOutcome::transient(QStringLiteral("down")));
        // The newer message has arrived, so the older one is dropped from memory and from the
        // outbox, not sent late.
        pending_->firstAttemptEnded(Message(QStringLiteral("new")), DeliveryOutcome::delivered());
        QVERIFY(!pending_->waiting());
        QVERIFY(!QFile::exists(Outbox(folder()).fileOf(QStringLiteral("email"))));
    }

    // A retry on its way when a newer message fails: the newer one is not
    // lost, whatever became of the older.
    void aNewerMessageDuringARetryWaitsForItsOwn() {
        pending_->firstAttemptEnded(Message(QStringLiteral("old")),
                                    DeliveryOutcome::transient(QStringLiteral("down")));
        // No outcome is scripted, so the retry of "old" stays open here while "new" fails.
        QTRY_VERIFY(peer_.hanging);
        pending_->firstAttemptEnded(Message(QStringLiteral("new")),
                                    DeliveryOutcome::transient(QStringLiteral("down")));
        // Scripted before "old" is answered, because the retry of "new" can only follow once that
        // attempt has ended.
        peer_.outcomes = {DeliveryOutcome::delivered()};
        // The exchange empties `hanging` before the callback runs. The delivery it reports belongs
        // to "old" and must not clear "new" from the waiting place.
        std::exchange(peer_.hanging, {})(DeliveryOutcome::delivered());
        QTRY_VERIFY(!pending_->waiting());
        QCOMPARE(peer_.tried, QStringList({"old", "new"}));
    }

    // The outbox outlives the program: another run takes the message up.
    void aWaitingMessageOutlivesItsRun() {
        pending_->setPauses([](int) { return 1h; });
        pending_->firstAttemptEnded(Message(QStringLiteral("alarm")),
                                    DeliveryOutcome::transient(QStringLiteral("down")));
        // Ends the first run. Nothing but the outbox file carries the message over to the next
        // object.
        pending_.reset();
        peer_.outcomes = {DeliveryOutcome::delivered()};
        const auto next = make();
        next->resume();
        QVERIFY(next->waiting());
        QTRY_VERIFY(!next->waiting());
        QCOMPARE(peer_.tried, QStringList({"alarm"}));
        // A third run finds nothing to resume, which shows that the delivery in the second run
        // cleared the file and the message went out once.
        const auto third = make();
        third->resume();
        QVERIFY(!third->waiting());
        QCOMPARE(peer_.tried.size(), 1);
    }

    void anUnreadableOutboxFileIsSetAside_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("cut JSON") << QByteArray("{\"message\":{\"text\":\"al");
        QTest::newRow("not an object") << QByteArray("[1,2]");
        // Valid JSON and an object, but without the time the message needs; a well-formed file can
        // still be unreadable.
        QTest::newRow("no time") << QByteArray("{\"message\":{\"text\":\"x\"},\"retries\":1}");
        // The length is given because the text starts with a zero byte, and without it the array
        // would be empty.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe", 3);
    }
    void anUnreadableOutboxFileIsSetAside() {
        QFETCH(QByteArray, content);
        QVERIFY(QDir().mkpath(folder()));
        const QString path = Outbox(folder()).fileOf(QStringLiteral("email"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // The log is shared by all tests, so its size now marks where the lines of this resume()
        // begin.
        const qint64 from = QFileInfo(LogFilePath()).size();
        pending_->resume();
        QVERIFY(!pending_->waiting());
        QVERIFY(!QFile::exists(path));
        // The file is moved aside under a new name, which frees the place for the next message and
        // keeps the bad content for a look.
        QVERIFY(QFile::exists(path + QStringLiteral(".unreadable")));
        const QStringList log = LogMessages(LogFilePath(), from);
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.first().startsWith(QStringLiteral("Outbox: ") + path +
                                        QStringLiteral(" cannot be read (")),
                 qPrintable(log.first()));
    }

    void aMessageIsGivenUpOnceTooOld() {
        pending_->setGiveUpAfter(2h);
        pending_->setPauses([](int) { return 1h; });
        pending_->firstAttemptEnded(Message(QStringLiteral("alarm")),
                                    DeliveryOutcome::transient(QStringLiteral("down")));
        pending_.reset();
        // The clock moves by exactly the two hours allowed, so the test pins the boundary: a
        // message as old as the limit is already too old.
        clock_.advance(std::chrono::milliseconds(2h).count());
        pending_ = make();
        QSignalSpy late(pending_.get(), &PendingDelivery::givenUp);
        // The limit and the spy have to be in place before resume(), which gives the message up at
        // once, without the event loop and without another attempt.
        pending_->setGiveUpAfter(2h);
        pending_->resume();
        QCOMPARE(late.size(), 1);
        QVERIFY(!pending_->waiting());
        QVERIFY(peer_.tried.isEmpty());
        QVERIFY(!QFile::exists(Outbox(folder()).fileOf(QStringLiteral("email"))));
    }

    // The last retry that fits in the time allowed is made; none after it.
    void noRetryIsScheduledBeyondTheGiveUpTime() {
        QSignalSpy givenUp(pending_.get(), &PendingDelivery::givenUp);
        pending_->setGiveUpAfter(1h);
        // Each request for a pause moves the clock on by 25 minutes. The first retry runs at 25
        // minutes and fails with "a", the second at 50 and fails with "b"; the next pause would
        // bring 75, beyond the hour, so the message is given up with "b" as the reason.
        pending_->setPauses([this](int) {
            clock_.advance(std::chrono::milliseconds(25min).count());
            return 1ms;
        });
        peer_.outcomes = {DeliveryOutcome::transient(QStringLiteral("a")),
                          DeliveryOutcome::transient(QStringLiteral("b"))};
        pending_->firstAttemptEnded(Message(QStringLiteral("alarm")),
                                    DeliveryOutcome::transient(QStringLiteral("down")));
        QTRY_COMPARE(givenUp.size(), 1);
        QCOMPARE(givenUp.at(0).at(0).toString(), QStringLiteral("b"));
        QCOMPARE(peer_.tried.size(), 2);
    }
};

// The retries run on timers and need an event loop, but no window system.
QTEST_GUILESS_MAIN(tst_PendingDelivery)
#include "tst_PendingDelivery.moc"
