/*
 * Writes the measurement memo to text files, on request or from a timer, and answers the controls
 * around it. The period field and the autosave switch both end in applyTimerState, which alone
 * starts and stops the timer. Each tick works out the path anew and passes the header and the
 * memo's contents to the autosave writer, while a save under a chosen name replaces its file
 * directly. Failures come back as a reason text, and the caller decides whether the user sees a
 * message or only the log records it. After the stored settings are in the controls, runActions
 * must be called to bring the timer in line with them.
 */
#include "MeasurementLog.h"

#include "AutoSavePeriod.h"
#include "DisplayStrings.h"
#include "DisplayWidgets.h"
#include "MeasurementLogFile.h"
#include "common/log/DiagnosticLog.h"
#include "monitor/sensor/SensorLinkState.h"
#include "platform/DataFolders.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>

namespace {

const char FileTypeProperty[] = "fileType";

QString UnwritableText(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot save the log to \"%1\": %2").arg(path, reason);
}

QString logBool(bool value) {
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

} // namespace

// The widgets, sensor state, strings, prompts and shell are kept as references and must outlive
// this object.
MeasurementLog::MeasurementLog(const DisplayWidgets& widgets, const SensorLinkState& sensor,
                               const DisplayStrings& strings, Prompts& prompts, Shell& shell,
                               QObject* parent)
    : QObject(parent)
    , w_(widgets)
    , sensor_(sensor)
    , strings_(strings)
    , prompts_(prompts)
    , shell_(shell)
    , saveDialogTxt_(new QObject(this)) {
    // A plain object that carries only a name and the file type property; chooseTextFile reads the
    // property back.
    saveDialogTxt_->setObjectName(QStringLiteral("SaveDialogTxt"));
    saveDialogTxt_->setProperty(FileTypeProperty, QStringLiteral("File di Testo (.txt)"));
    // Lets the user type digits only, or leave the field empty; what the number may be is settled
    // in EditAutoSaveLogChange.
    w_.EditAutoSaveLog->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), w_.EditAutoSaveLog));
    wireControls();
}

void MeasurementLog::wireControls() {
    const auto wire = [this](QAbstractButton* button, void (MeasurementLog::*action)()) {
        connect(button, &QAbstractButton::clicked, this, action);
        button->setEnabled(true);
    };
    wire(w_.BtnVisualizzaLog, &MeasurementLog::BtnVisualizzaLogClick);
    wire(w_.BtnClearLog, &MeasurementLog::BtnClearLogClick);
    wire(w_.AdvBtnSalva, &MeasurementLog::BitBtnSaveTempClick);
    wire(w_.AdvGlowButton1, &MeasurementLog::AdvGlowButton1Click);
    wire(w_.AdvBtnVisualizzaStampa, &MeasurementLog::AdvBtnVisualizzaStampaClick);
    // clicked comes from the user's click and not from setChecked, so a stored switch takes effect
    // only through runActions.
    wire(w_.chkAutoSaveLog, &MeasurementLog::chkAutoSaveLogClick);
    // Text set by the settings read counts as a change too.
    connect(w_.EditAutoSaveLog, &QLineEdit::textChanged, this,
            &MeasurementLog::EditAutoSaveLogChange);
    connect(w_.TimerAutoSave, &QTimer::timeout, this, &MeasurementLog::TimerAutoSaveTimer);
}

bool MeasurementLog::SalvaLog(const QString& path) {
    const auto failure = ReplaceLogFile(path, header(), w_.LogMemo->contents());
    if (failure) {
        reportUnwritable(path, *failure);
        return false;
    }
    WriteLog(QStringLiteral("Saving log \"") + path + QLatin1Char('"'));
    return true;
}

// Built again for each save, so it carries the unit and language of that moment. The texts go in
// by position and are all strings: a changed order would still compile and mislabel the columns.
QByteArray MeasurementLog::header() const {
    return LogFileHeader({strings_.strsTempUmi, strings_.strsRilevata, strings_.strsDataOra,
                          strings_.strsTemp, strings_.strsUmi},
                         sensor_.lettura.UnitaTemp);
}

// A tick that fails while the previous failure is still on screen is only
// logged, so an unwritable autosave file never piles up message boxes.
void MeasurementLog::reportUnwritable(const QString& path, const QString& reason) {
    const QString text = UnwritableText(path, reason);
    WriteLog(text);
    if (reporting_)
        return;
    // Set while the message is up and put back on leaving the scope. The log line above comes
    // before the check, so repeated failures are still recorded.
    const QScopedValueRollback<bool> reporting(reporting_, true);
    prompts_.message(Prompts::Icon::Critical, QCoreApplication::applicationName(), text);
}

// Worked out at each call, so a new sensor code sends the next autosave to another file unless a
// custom name is set. With folder "/data/" and code "A1" the default is "/data/AutoSaveA1.log".
QString MeasurementLog::autoSavePath() const {
    return AutoSavePath(customAutosaveFileName_, DataFolders::commonDataDir(), sensorCode_);
}

// The period comes first so that the switch finds the timer's interval already set when it starts
// it.
void MeasurementLog::runActions() {
    EditAutoSaveLogChange();
    chkAutoSaveLogClick();
}

void MeasurementLog::BtnVisualizzaLogClick() {
    // isHidden tells whether the memo itself was hidden, so the toggle also works while a parent
    // is out of view.
    w_.LogMemo->setVisible(w_.LogMemo->isHidden());
}

void MeasurementLog::BtnClearLogClick() {
    w_.LogMemo->clear();
    WriteLog(QStringLiteral("Clear log"));
}

void MeasurementLog::BitBtnSaveTempClick() {
    const QString path = chooseTextFile(QString());
    if (!path.isEmpty())
        SalvaLog(path);
}

void MeasurementLog::EditAutoSaveLogChange() {
    QLineEdit* edit = w_.EditAutoSaveLog;
    const AutoSavePeriod period = AutoSavePeriodFrom(edit->text());
    if (period.text != edit->text()) {
        // Corrected in place, without running this handler a second time.
        const QSignalBlocker blocker(edit);
        edit->setText(period.text);
    }
    // Also done when nothing was corrected: a digit typed in the middle sends the cursor to the
    // end.
    edit->setCursorPosition(int(period.text.size()));
    // Only a new period restarts a running timer.
    if (w_.TimerAutoSave->interval() != period.intervalMs())
        w_.TimerAutoSave->setInterval(period.intervalMs());
    // Needed after the interval is set: a change to 0 stops a running timer, and a change from 0
    // starts it if autosave is on.
    applyTimerState();
    w_.LblAutoSaveTime->setText(period.label());
    WriteLog(QStringLiteral("AutoSave time ") + edit->text());
}

void MeasurementLog::chkAutoSaveLogClick() {
    autoSaveOn_ = w_.chkAutoSaveLog->isChecked();
    applyTimerState();
    WriteLog(QStringLiteral("AutoSave ") + logBool(autoSaveOn_));
}

// A timer of interval 0 would fire at every turn of the event loop; a period
// of 0 minutes means no autosave, switched on or not.
void MeasurementLog::applyTimerState() {
    // A timer already running is left alone, since start() would begin its countdown again.
    QTimer* timer = w_.TimerAutoSave;
    if (!autoSaveOn_ || timer->interval() == 0)
        timer->stop();
    else if (!timer->isActive())
        timer->start();
}

void MeasurementLog::TimerAutoSaveTimer() {
    const QString path = autoSavePath();
    if (const auto failure = autoSaveNow(path))
        reportUnwritable(path, *failure);
}

void MeasurementLog::saveBeforeEnd() {
    // An active timer means both that autosave is on and that its period is not 0.
    if (!w_.TimerAutoSave->isActive())
        return;
    const QString path = autoSavePath();
    if (const auto failure = autoSaveNow(path))
        WriteLog(UnwritableText(path, *failure));
}

// Logs only the success; a failure goes back to the caller, since a tick may show a message and
// the save at the end may not.
std::optional<QString> MeasurementLog::autoSaveNow(const QString& path) {
    if (auto failure = autoSave_.save(path, header(), w_.LogMemo->contents()))
        return failure;
    WriteLog(QStringLiteral("Saving log \"") + path + QLatin1Char('"'));
    return std::nullopt;
}

// Only remembers the name; the file is first written by the next autosave. Cancelling keeps the
// earlier choice.
void MeasurementLog::AdvGlowButton1Click() {
    const QString path = chooseTextFile(customAutosaveFileName_);
    if (!path.isEmpty())
        customAutosaveFileName_ = path;
}

// A file that is not there yet (autosave off, or not yet ticked) would
// open nothing at all: the user is told which file was looked for.
void MeasurementLog::AdvBtnVisualizzaStampaClick() {
    const QString path = autoSavePath();
    if (!QFileInfo::exists(path)) {
        WriteLog(QStringLiteral("autosave missing: ") + path);
        prompts_.notice(Prompts::Icon::Information, QCoreApplication::applicationName(),
                        strings_.strsFileNonTrovato.arg(QDir::toNativeSeparators(path)));
        return;
    }
    // Opens the file as last saved: lines the memo gained since then are not in it.
    WriteLog(QStringLiteral("open autosave: ") + path);
    shell_.open(path);
}

// Empty when the user cancels.
QString MeasurementLog::chooseTextFile(const QString& fileName) {
    // Read at each call, so a changed text shows in the next dialog. The initial one gives the
    // filter "File di Testo (.txt) (*.txt)".
    const QString fileType = saveDialogTxt_->property(FileTypeProperty).toString();
    const QString path =
        prompts_.saveFileName(QString(), fileName, fileType + QStringLiteral(" (*.txt)"));
    // A cancelled dialog must skip WithTextExtension, which would turn the empty path into ".txt"
    // and so into a file to write. Otherwise "run" becomes "run.txt", while "run.log" stays.
    return path.isEmpty() ? path : WithTextExtension(path);
}
