#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the system's request to stop (SIGTERM, SIGINT, SIGHUP) into a signal
// on the UI thread. One watcher per process.
class SignalWatcher : public QObject {
    Q_OBJECT

public:
    explicit SignalWatcher(QObject* parent = nullptr);
    ~SignalWatcher() override;

Q_SIGNALS:
    void terminateRequested();

private:
    void drain();

    QSocketNotifier* notifier_ = nullptr;
};
