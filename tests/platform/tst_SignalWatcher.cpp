/*
 * Raises each stop signal in the test's own process and checks that a SignalWatcher turns it into
 * exactly one terminateRequested signal.
 */
#include "platform/SignalWatcher.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

class tst_SignalWatcher : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stopRequestsReachTheEventLoop_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void stopRequestsReachTheEventLoop() {
        QFETCH(int, signal);
        // The watcher has to exist before the raise, as the default action of these signals would
        // end the test process.
        SignalWatcher watcher;
        QSignalSpy requested(&watcher, &SignalWatcher::terminateRequested);
        QCOMPARE(::raise(signal), 0);
        QVERIFY(requested.wait());
        QCOMPARE(requested.count(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_SignalWatcher)
#include "tst_SignalWatcher.moc"
