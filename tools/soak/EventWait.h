#pragma once

#include <QEventLoop>
#include <QTimer>

// Runs the event loop until `done()` holds, looking again at each emission
// of `signal`; false when `timeoutMs` passed first. Nothing polls or pauses:
// the loop sleeps in the event dispatcher until there is work.
template <typename Sender, typename Signal, typename Done>
bool RunUntil(const Sender* sender, Signal signal, Done done, int timeoutMs) {
    if (done())
        return true;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(sender, signal, &loop, [&loop, &done] {
        if (done())
            loop.quit();
    });
    deadline.start(timeoutMs);
    loop.exec();
    return done();
}
