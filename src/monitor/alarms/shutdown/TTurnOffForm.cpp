#include "TTurnOffForm.h"

#include "common/lang/SiLang.h"
#include "common/lang/WindowTable.h"
#include "common/log/DiagnosticLog.h"
#include "common/widgets/MainWindowPlacement.h"
#include "platform/PowerControl.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int CountdownSeconds = 10;
constexpr int TickMs = 1000;
// The login manager answers at once; its own call gives up after five seconds.
constexpr int AnswerWaitSeconds = 10;

} // namespace

TTurnOffForm::TTurnOffForm(PowerControl& power, GestioneLingua& lingua, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::FramelessWindowHint | Qt::Dialog)
    , power_(power)
    , mainWindow_(mainWindow) {
    buildControls();
    siLang1 = new SiLang(this, WindowTable(QStringLiteral("TTurnOffForm")), &lingua);
    connect(siLang1, &SiLang::ChangeLanguage, this, &TTurnOffForm::siLang1ChangeLanguage);
    connect(TimerTurnOff, &QTimer::timeout, this, &TTurnOffForm::TimerTurnOffTimer);
    connect(BtnAnnullaTurnOff, &QPushButton::clicked, this, &TTurnOffForm::BtnAnnullaTurnOffClick);
    FormCreate();
}

void TTurnOffForm::buildControls() {
    setWindowTitle(QStringLiteral("Chiusura computer..."));
    Label1 = new QLabel(QStringLiteral("Il computer sta per chiudersi a causa del superamento "
                                       "della soglia di allarme impostata. Puoi annullare lo "
                                       "spegnimento prima che il timer si azzeri."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(340);
    LblSecRim = new QLabel(QStringLiteral("X secondi allo spegnimento"), this);
    LblSecRim->setObjectName(QStringLiteral("LblSecRim"));
    LblSecRim->setAlignment(Qt::AlignCenter);
    QFont bold = LblSecRim->font();
    bold.setBold(true);
    LblSecRim->setFont(bold);
    BtnAnnullaTurnOff = new QPushButton(QStringLiteral("Annulla Spegnimento"), this);
    BtnAnnullaTurnOff->setObjectName(QStringLiteral("BtnAnnullaTurnOff"));
    TimerTurnOff = new QTimer(this);
    TimerTurnOff->setObjectName(QStringLiteral("TimerTurnOff"));
    TimerTurnOff->setInterval(TickMs);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(LblSecRim);
    layout->addWidget(BtnAnnullaTurnOff, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
}

void TTurnOffForm::FormCreate() {
    UpdateStrings();
    placeOverMainWindow(*this, mainWindow_, OverMainWindow::AboveMiddle);
    SecondiRimanenti = CountdownSeconds;
}

void TTurnOffForm::showEvent(QShowEvent* event) {
    // Shown again without modality after a failed request: nothing starts over.
    if (!event->spontaneous() && !failureId_)
        FormShow();
    QDialog::showEvent(event);
}

// Placed again at every showing: the main window may have moved since.
void TTurnOffForm::FormShow() {
    placeOverMainWindow(*this, mainWindow_, OverMainWindow::AboveMiddle);
    BtnAnnullaTurnOff->setEnabled(true);
    WriteLog(QStringLiteral("Turn off pc show"));
    TimerTurnOff->start();
    SecondiRimanenti = CountdownSeconds;
    showSecondsLeft();
}

void TTurnOffForm::TimerTurnOffTimer() {
    if (SecondiRimanenti > 0) {
        --SecondiRimanenti;
        showSecondsLeft();
        return;
    }
    if (requestPending_) {
        waitForAnswer();
        return;
    }
    WriteLog(QStringLiteral("PC off"));
    LblSecRim->setText(QStringLiteral("Spegnimento in corso"));
    BtnAnnullaTurnOff->setEnabled(false);
    requestPowerOff();
}

// A request the system has not answered yet is not sent again: a stuck login
// manager must not gather one pending call a second.
void TTurnOffForm::requestPowerOff() {
    requestPending_ = true;
    secondsWaited_ = 0;
    power_.powerOff([self = QPointer(this), request = ++request_](bool accepted) {
        if (self)
            self->answered(request, accepted);
    });
}

void TTurnOffForm::waitForAnswer() {
    if (++secondsWaited_ >= AnswerWaitSeconds)
        giveUp("PC off: no answer", "strsSpegnimentoSenzaRisposta");
}

// An accepted request brings the machine down; until it does, the request
// is made again at the next tick.
void TTurnOffForm::answered(int request, bool accepted) {
    if (request != request_)
        return;
    requestPending_ = false;
    if (!accepted)
        giveUp("PC off: refused", "strsSpegnimentoRifiutato");
}

// Modality changes only while hidden: shown again at once, the window lets
// the main window be used and stays until the user leaves it.
void TTurnOffForm::giveUp(const char* logLine, const char* messageId) {
    WriteLog(QString::fromLatin1(logLine));
    TimerTurnOff->stop();
    requestPending_ = false;
    ++request_;
    failureId_ = messageId;
    showFailure();
    BtnAnnullaTurnOff->setEnabled(true);
    Q_EMIT powerOffFailed();
    if (!isModal())
        return;
    hide();
    setWindowModality(Qt::NonModal);
    show();
}

void TTurnOffForm::showFailure() {
    LblSecRim->setText(siLang1->message(QString::fromLatin1(failureId_)));
}

void TTurnOffForm::BtnAnnullaTurnOffClick() {
    WriteLog(QStringLiteral("Turn off pc cancel"));
    TimerTurnOff->stop();
    SecondiRimanenti = CountdownSeconds;
    requestPending_ = false;
    ++request_;
    failureId_ = nullptr;
    QDialog::reject();
}

void TTurnOffForm::reject() {
    if (!isVisible())
        QDialog::reject();
    else if (BtnAnnullaTurnOff->isEnabled())
        BtnAnnullaTurnOffClick();
}

void TTurnOffForm::siLang1ChangeLanguage() {
    UpdateStrings();
}

void TTurnOffForm::UpdateStrings() {
    XsecSpegnim = siLang1->message(QStringLiteral("XsecSpegnim"));
    if (failureId_)
        showFailure();
}

void TTurnOffForm::showSecondsLeft() {
    LblSecRim->setText(QString::number(SecondiRimanenti) + QLatin1Char(' ') + XsecSpegnim);
}
