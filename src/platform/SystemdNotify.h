#pragma once

#include <QObject>

class QTimer;

// What systemd learns from a monitor it runs as a Type=notify service: that
// the monitor is up, on the event loop's first turn; that its UI thread still
// turns, pinged from that loop at half the watchdog interval systemd asks
// for, so a blocked UI thread goes quiet and gets restarted; and that it is
// ending. Outside such a service nothing is sent and nothing is said.
class SystemdNotify : public QObject {
    Q_OBJECT

public:
    explicit SystemdNotify(QObject* parent = nullptr);

    void stopping();

private:
    void ready();

    QTimer* pings_ = nullptr;
};
