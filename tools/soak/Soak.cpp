/*
 * Drives the monitor through simulated days one reading at a time and gathers the figures. start()
 * must succeed first: it builds the monitor and the timers that play() and figures() use. Each
 * simulated second steps the clock, feeds one sensor report, waits for the e-mail under way and
 * fires the timers due. Faults noticed on the way are added to figures_.faults, and a non-empty
 * list ends both the day loop and the second loop. figures() matches the e-mails received so far
 * against the ledger and returns a copy of the totals.
 */
#include "Soak.h"
#include "WindowPart.h"

#include "EventWait.h"
#include "MonitorFixture.h"
#include "ResidentSize.h"
#include "RoomClimate.h"
#include "SimulatedTimers.h"
#include "SoakSettings.h"
#include "monitor/alarms/AlarmLink.h"
#include "monitor/alarms/mail/EmailDispatch.h"
#include "monitor/sensor/Acquisition.h"
#include "monitor/sensor/SensorLinkState.h"
#include "monitor/sensor/simulator/ScenarioParser.h"
#include "monitor/sensor/simulator/SimulatedHidBackend.h"

#include <QCoreApplication>
#include <QDir>

#include <exception>

namespace {

constexpr qint64 DaySeconds = 24 * 3600;
// Also the number of readings left out of the growth, since one reading is played per second.
constexpr qint64 WarmupSeconds = 3600;
constexpr int AutosaveMinutes = 10;
// Painting the shown window takes about a millisecond, twenty times a
// reading's cost: the event loop turns once every this many readings, so a
// month plays in minutes rather than an hour, and still often enough for
// the chart, whose pause between redraws is at least 50 ms of real time.
constexpr qint64 EventTurnSeconds = 10;
// Generous for a loaded machine; each is a wait for an event, not a pause.
constexpr int StartTimeoutMs = 30000;
constexpr int MailTimeoutMs = 60000;

// Null when the scenario does not parse; the parser's message is not passed on.
std::unique_ptr<SimulatedHidBackend> OneSensor() {
    // The device never reports by itself: the soak plays its reports.
    QString error;
    auto parsed = ParseScenario(QStringLiteral("device product=\"Pellago RH\" pace=86400000\n"),
                                QStringLiteral("soak"), QDir::current(), &error);
    return parsed ? std::make_unique<SimulatedHidBackend>(std::move(*parsed)) : nullptr;
}

} // namespace

Soak::Soak(int days)
    : days_(days)
    , start_(QDate(2026, 12, 14), QTime(0, 0))
    , server_(SoakSmtpUser(), SoakSmtpPassword()) {
    figures_.daysPlanned = days;
    figures_.warmupReadings = WarmupSeconds;
}

Soak::~Soak() = default;

bool Soak::start(QString* error) {
    if (!server_.start()) {
        *error = server_.errorString();
        return false;
    }
    // The settings need the server's port, so the server is started before this, and they are in
    // the file before the monitor is built.
    StoreSoakSettings(DataFolders::settingsFile(), server_, AutosaveMinutes);
    hid_ = OneSensor();
    monitor_ = std::make_unique<MonitorFixture>(hid_.get());
    monitor_->clock.set(start_);
    monitor_->start();
    TMainForm& form = monitor_->form();
    form.resize(1280, 800);
    form.show();
    Acquisition& acquisition = PartOf<Acquisition>(form);
    if (!RunUntil(
            &form.link(), &SensorLink::acquisitionStarted,
            [&acquisition] { return acquisition.isAcquiring(); }, StartTimeoutMs)) {
        *error = QStringLiteral("the simulated sensor's acquisition did not start");
        return false;
    }
    device_ = form.sensorLink().DispositivoCorrente;
    monitor_->w().Abilitato2->setChecked(true);
    const qint64 autosavePeriodMs = qint64(AutosaveMinutes) * 60000;
    // Built once the window runs, because the constructor copies the periods of the window's
    // active timers and stops them. The second argument is the most autosave ticks to expect: 30
    // days give 2,592,000,000 ms / 600,000 ms + 1 = 4321.
    timers_ = std::make_unique<SimulatedTimers>(monitor_->w(),
                                                days_ * DaySeconds * 1000 / autosavePeriodMs + 1);
    wireWatches();
    return true;
}

// The form is the context of each connection, so they end with it. A failed send is only counted
// here; it fails the run through the e-mail that the ledger then misses.
void Soak::wireWatches() {
    TMainForm& form = monitor_->form();
    QObject::connect(&form, &TMainForm::ended, &form,
                     [this] { figures_.faults.append(QStringLiteral("the window ended")); });
    QObject::connect(&form.alarms().emails(), &EmailDispatch::sendEnded, &form,
                     [this](bool sent) { figures_.failedSends += sent ? 0 : 1; });
    QObject::connect(monitor_->w().Grafico, &QCustomPlot::afterReplot, &form,
                     [this] { ++figures_.chartRedraws; });
}

// A fault or an exception ends the days early, and the window is checked in either case. That
// check comes after the last dayEnded, so what it finds shows only in a later call of figures().
void Soak::play(const std::function<void(const SoakFigures&)>& dayEnded) {
    try {
        for (int day = 0; day < days_ && figures_.faults.isEmpty(); ++day) {
            playDay(day);
            dayEnded(figures());
        }
    } catch (const std::exception& escaped) {
        figures_.faults.append(QStringLiteral("a reading threw: ") +
                               QString::fromLocal8Bit(escaped.what()));
    }
    checkWindow();
}

void Soak::playDay(int day) {
    const qint64 first = day * DaySeconds;
    for (qint64 second = first; second < first + DaySeconds && figures_.faults.isEmpty(); ++second)
        playSecond(second);
    figures_.daysPlayed = day + 1;
}

// The reading, its e-mail, the timers due, and now and then a turn of the
// event loop for what the readings queued (redraws, repaints).
void Soak::playSecond(qint64 second) {
    // Reading 0 falls one second after the start, at 00:00:01, and the last one of a day, 86399,
    // at the next midnight. readingAt() has to use the same offset.
    const qint64 elapsedMs = (second + 1) * 1000;
    const QDateTime at = start_.addMSecs(elapsedMs);
    // The clock moves before the report goes in, and the ledger files the event under the same
    // time, so that the time an e-mail states can find its event.
    monitor_->clock.set(at);
    const int temperature = RoomClimate::TemperatureAt(second);
    noteLimitEvent(temperature, at);
    const auto report = RoomClimate::SensorReport(temperature, RoomClimate::HumidityAt(second));
    monitor_->form().HidCtlDeviceData(device_, 0, report.data(), quint16(report.size()));
    ++figures_.readings;
    deliverMail();
    timers_->reach(elapsedMs);
    if ((second + 1) % EventTurnSeconds == 0)
        QCoreApplication::processEvents();
    // Taken once reading number 3600 is fully handled, so the size and warmupReadings describe the
    // same point of the run.
    if (second + 1 == WarmupSeconds)
        figures_.residentAfterWarmup = ResidentBytes();
}

// Only a change between inside and outside is an event. With the upper limit at 3000, a reading of
// 3001 after an inside one expects an alarm, further readings outside expect nothing, and the
// first one back at 3000 expects a return, because the limit itself counts as inside.
void Soak::noteLimitEvent(int temperature, const QDateTime& at) {
    const bool outside = RoomClimate::OutsideLimits(temperature);
    if (outside == outside_)
        return;
    outside_ = outside;
    if (!outside) {
        ++figures_.recoveries;
        ledger_.expect(at, MailLedger::Kind::Return);
        return;
    }
    // The reading is outside here, so one that is not above the upper limit is below the lower
    // one.
    ++(temperature > RoomClimate::HighLimit ? figures_.crossingsAbove : figures_.crossingsBelow);
    ledger_.expect(at, MailLedger::Kind::Alarm);
}

// A send that ends may start the one that waited for it.
void Soak::deliverMail() {
    EmailDispatch& emails = monitor_->form().alarms().emails();
    // EmailInCorso() is asked again after each wait, as another send may have begun by then. The
    // timeout is real time, not the stepped clock's; when it runs out, the fault added here stops
    // the run after the current second.
    while (emails.EmailInCorso()) {
        if (!RunUntil(
                &emails, &EmailDispatch::sendEnded, [&emails] { return !emails.EmailInCorso(); },
                MailTimeoutMs)) {
            figures_.faults.append(QStringLiteral("an e-mail was still on its way after %1 s")
                                       .arg(MailTimeoutMs / 1000));
            return;
        }
    }
}

// Relies on each e-mail being handed over once: a second copy would find its event already
// answered and be listed as unexpected.
void Soak::collectMail() {
    ledger_.receive(server_.takeReceived());
}

void Soak::checkWindow() {
    // Lets the last reading's e-mail finish before the window is judged.
    deliverMail();
    TMainForm& form = monitor_->form();
    if (!PartOf<Acquisition>(form).isAcquiring())
        figures_.faults.append(QStringLiteral("the window no longer acquires"));
    if (!form.isVisible())
        figures_.faults.append(QStringLiteral("the window is no longer shown"));
    for (const QString& text : monitor_->prompts.texts())
        figures_.faults.append(QStringLiteral("the window showed a box: ") + text);
}

// Counters such as readings and crossings grow during play; the rest is refreshed here. It may be
// called repeatedly, since the ledger keeps its earlier matches and the fields below are
// overwritten, not added to.
SoakFigures Soak::figures() {
    collectMail();
    figures_.residentNow = ResidentBytes();
    figures_.autosavePeriodMs = timers_->autosavePeriodMs();
    const Durations& ticks = timers_->autosaveTicks();
    figures_.autosaveTicks = qsizetype(ticks.count());
    figures_.autosaveMedianMs = ticks.median();
    figures_.autosaveMaxMs = ticks.max();
    figures_.alarmMails = ledger_.received(MailLedger::Kind::Alarm);
    figures_.returnMails = ledger_.received(MailLedger::Kind::Return);
    figures_.missingMails = ledger_.missing();
    figures_.unexpectedMails = ledger_.unexpected();
    figures_.alarmWaits = timers_->alarmWaits();
    figures_.balloons = int(monitor_->notifications.shown.size());
    return figures_;
}

QDateTime Soak::readingAt(qint64 index) const {
    return start_.addSecs(index + 1);
}
