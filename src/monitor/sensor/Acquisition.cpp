/*
 * Starts and stops the reading of the selected sensor and keeps the buttons, status bar and
 * elapsed time in step with it. A click selects the device in link_ and goes to start(), which
 * hangs the data handler on it, or to stop(), which takes the handler off and shows the idle
 * window; a failed read and the release of the devices end the acquisition too. Whether one is
 * running is held in link_'s state, while running_ keeps the device being read, which may differ
 * from the one selected since.
 */
#include "Acquisition.h"

#include "AcquisitionTexts.h"
#include "SensorLink.h"
#include "SensorStrings.h"
#include "SensorWidgets.h"
#include "TDispInfoForm.h"
#include "common/log/DiagnosticLog.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

const QString Running = QStringLiteral("Stop");
const QString Stopped = QStringLiteral("Start");

} // namespace

Acquisition::Acquisition(const SensorWidgets& widgets, SensorLink& link,
                         const SensorStrings& strings, const Clock& clock, Prompts& prompts,
                         const TDispInfoForm& deviceList, HidDevice::DataHandler onData,
                         QObject* parent)
    : QObject(parent)
    , w_(widgets)
    , link_(link)
    , state_(link.state())
    , strings_(strings)
    , clock_(clock)
    , prompts_(prompts)
    , deviceList_(deviceList)
    , onData_(std::move(onData)) {
    connect(w_.RDbutton, &QPushButton::clicked, this, &Acquisition::RDbuttonClick);
    connect(w_.Inizia1, &QToolButton::clicked, this, &Acquisition::RDbuttonClick);
    connect(w_.Termina1, &QToolButton::clicked, this, &Acquisition::RDbuttonClick);
    connect(w_.Timer1, &QTimer::timeout, this, &Acquisition::Timer1Timer);
    w_.time->installEventFilter(this);
    connect(w_.TrackBarRitardo, &QSlider::valueChanged, this, &Acquisition::TrackBarRitardoChange);
    connect(w_.TrackBarCalib, &QSlider::valueChanged, this, &Acquisition::TrackBarCalibChange);
}

bool Acquisition::isAcquiring() const {
    return state_.acquiring;
}

// Both ribbon buttons toggle too; the side-bar button's state gates them all.
void Acquisition::RDbuttonClick() {
    if (!w_.RDbutton->isEnabled())
        return;
    // Cleared first, so that a click without a usable selection leaves no device selected in the
    // link.
    link_.selectDevice(nullptr);
    const auto entry = selected();
    if (!entry || !entry->device) {
        // Without a selection there is nothing to start, yet a running
        // acquisition must still be stoppable.
        if (isAcquiring())
            stop();
        return;
    }
    link_.selectDevice(entry->device);
    WriteLog(QStringLiteral("currentdevice=") + QString::number(entry->index));
    entry->device->setOnData({});
    // A toggle: with an acquisition running, a click stops it even if another entry is selected by
    // now. An entry that is no sensor or cannot be read and written also goes to stop(), which
    // resets the buttons and texts.
    if (!isAcquiring() && entry->sensor && entry->device->hasReadWriteAccess())
        start();
    else
        stop();
}

void Acquisition::start() {
    WriteLog(QStringLiteral("started"));
    w_.RDbutton->setText(Running);
    w_.RDbutton->setToolTip(strings_.strsStopAcq);
    w_.time->clear();
    w_.AdvOfficeStatusBar1->setPanelText(OfficeStatusBar::StatePanel, strings_.strsStatoInFunz);
    w_.Timer1->start();
    link_.beginAcquisition(clock_.now());
    w_.Termina1->setEnabled(true);
    w_.Inizia1->setEnabled(false);
    idleShown_ = false;
    // Taken from the link, where RDbuttonClick() has just selected it; start() must not be called
    // without a device there, as running_ is used at once.
    running_ = state_.DispositivoCorrente;
    connect(running_, &HidDevice::readingLost, this, &Acquisition::readingLost,
            Qt::UniqueConnection);
    // Attached last, when the link has begun the acquisition and the window shows it, so the first
    // reading finds both ready.
    running_->setOnData(onData_);
}

void Acquisition::stop() {
    WriteLog(QStringLiteral("stopped"));
    detachRunning();
    showStopped();
}

// The device of the running acquisition, not the entry picked since, is the
// one whose readings must stop.
void Acquisition::detachRunning() {
    if (running_) {
        disconnect(running_, &HidDevice::readingLost, this, nullptr);
        running_->setOnData({});
    }
    running_ = nullptr;
}

// The sensor is still plugged in but cannot be read any more: the window
// must not go on saying it reads while no reading, and so no alarm, comes.
void Acquisition::readingLost() {
    WriteLog(QStringLiteral("read failed"));
    // Stopped before anyone is told: listeners to acquisitionLost and the user reading the notice
    // find the handler detached and the window idle.
    stop();
    Q_EMIT link_.acquisitionLost();
    prompts_.notice(Prompts::Icon::Critical, QCoreApplication::applicationName(),
                    strings_.strsLetturaPersa);
}

void Acquisition::showStopped() {
    link_.endAcquisition();
    w_.RDbutton->setText(Stopped);
    w_.RDbutton->setToolTip(strings_.strsStartAcq);
    w_.AdvOfficeStatusBar1->setPanelText(OfficeStatusBar::StatePanel,
                                         w_.iLedPortOpen->isOn() ? strings_.strsStatoConnesso
                                                                 : strings_.strsStatoDisconnesso);
    showIdleValues();
    w_.Termina1->setEnabled(false);
    // Only a sensor may be started again.
    const auto entry = selected();
    const bool startable = entry && entry->sensor;
    w_.RDbutton->setEnabled(startable);
    w_.Inizia1->setEnabled(startable);
    w_.Timer1->stop();
}

void Acquisition::showIdleValues() {
    Q_EMIT link_.acquisitionIdle(strings_.strsNoAcq);
    w_.AdvOfficeStatusBar1->setProgressPosition(0);
    idleShown_ = true;
}

void Acquisition::devicesReleased() {
    // Read before endAcquisition() ends what it tells of; the idle values below are shown only if
    // there was something to end.
    const bool wasAcquiring = isAcquiring();
    detachRunning();
    link_.endAcquisition();
    w_.RDbutton->setText(Stopped);
    w_.Timer1->stop();
    w_.time->clear();
    // The list is empty now: nothing may be started until a sensor is found.
    for (QWidget* control : std::initializer_list<QWidget*>{w_.RDbutton, w_.Inizia1, w_.Termina1})
        control->setEnabled(false);
    if (wasAcquiring) {
        w_.RDbutton->setToolTip(strings_.strsStartAcq);
        showIdleValues();
    }
}

// Out of sight (the window in the notification area) the elapsed time is not
// written: the field catches up when shown.
void Acquisition::Timer1Timer() {
    if (w_.time->isVisible())
        showElapsed();
    Q_EMIT link_.acquisitionTick();
    OfficeStatusBar* bar = w_.AdvOfficeStatusBar1;
    // Stays at the maximum when ticks go on; showIdleValues() sets it back to 0.
    if (bar->progressPosition() < bar->progressMaximum())
        bar->setProgressPosition(bar->progressPosition() + 1);
}

void Acquisition::showElapsed() {
    // Worked out from the start time, not by counting ticks, so ticks skipped while hidden cost
    // nothing.
    w_.time->setText(ElapsedTimeText(state_.InizioAcquisizione.msecsTo(clock_.now())));
}

bool Acquisition::eventFilter(QObject* watched, QEvent* event) {
    // A stopped timer means there is no running time to catch up with, and the field is left as it
    // is.
    if (watched == w_.time && event->type() == QEvent::Show && w_.Timer1->isActive())
        showElapsed();
    return QObject::eventFilter(watched, event);
}

void Acquisition::TrackBarRitardoChange() {
    const int seconds = w_.TrackBarRitardo->value();
    w_.LblRitardo->setText(QString::number(seconds));
    const QString hint = IntervalHint(seconds);
    w_.LblRitardo->setToolTip(hint);
    w_.Label18->setToolTip(hint);
}

void Acquisition::TrackBarCalibChange() {
    w_.LblCal->setText(CalibrationText(w_.TrackBarCalib->value()));
}

// Writes the texts again from strings_ and the present state without touching the timer, the
// buttons' enabled state or the acquisition. A running acquisition counts before the connection
// light, and the two slider slots are called directly because no slider has moved.
void Acquisition::showStateTexts() {
    const bool acquiring = isAcquiring();
    QString state = strings_.strsStatoDisconnesso;
    if (acquiring)
        state = strings_.strsStatoInFunz;
    else if (w_.iLedPortOpen->isOn())
        state = strings_.strsStatoConnesso;
    w_.AdvOfficeStatusBar1->setPanelText(OfficeStatusBar::StatePanel, state);
    w_.RDbutton->setToolTip(acquiring ? strings_.strsStopAcq : strings_.strsStartAcq);
    TrackBarRitardoChange();
    TrackBarCalibChange();
}

std::optional<DeviceEntry> Acquisition::selected() const {
    return deviceList_.selectedEntry();
}
