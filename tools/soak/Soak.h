#pragma once

#include "LocalSmtpServer.h"
#include "MailLedger.h"
#include "SoakFigures.h"

#include <QDateTime>

#include <functional>
#include <memory>

class HidDevice;
class MonitorFixture;
class SimulatedHidBackend;
class SimulatedTimers;

// Weeks of one reading a second through the monitor's real window and
// reading path, on the stepped clock: one simulated "Pellago RH" sensor in
// the room of RoomClimate, the alarm and return e-mails delivered to the
// local SMTP server, the autosave on, the chart acquiring. Each e-mail a
// reading starts is delivered before the next reading, as it is within a
// real second.
class Soak {
public:
    explicit Soak(int days);
    ~Soak();
    Soak(const Soak&) = delete;
    Soak& operator=(const Soak&) = delete;

    // The server, the settings and the monitor, up to its acquisition;
    // false, with the reason in `error`, when one of them fails.
    bool start(QString* error);
    // Plays every reading; `dayEnded` follows each simulated day. Stops
    // early when the window dies.
    void play(const std::function<void(const SoakFigures&)>& dayEnded);
    // The figures so far, with the e-mails received until now.
    SoakFigures figures();

    MonitorFixture& monitor() { return *monitor_; }
    // The clock's time at reading `index`, the first being 0.
    QDateTime readingAt(qint64 index) const;

private:
    void wireWatches();
    void playDay(int day);
    void playSecond(qint64 second);
    void noteLimitEvent(int temperature, const QDateTime& at);
    void deliverMail();
    void collectMail();
    void checkWindow();

    const int days_;
    const QDateTime start_;
    LocalSmtpServer server_;
    std::unique_ptr<SimulatedHidBackend> hid_;
    std::unique_ptr<MonitorFixture> monitor_;
    std::unique_ptr<SimulatedTimers> timers_;
    HidDevice* device_ = nullptr;
    MailLedger ledger_;
    SoakFigures figures_;
    bool outside_ = false;
};
