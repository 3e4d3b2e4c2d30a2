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
    if (!event->spontaneous())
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
    WriteLog(QStringLiteral("PC off"));
    LblSecRim->setText(QStringLiteral("Spegnimento in corso"));
    BtnAnnullaTurnOff->setEnabled(false);
    requestPowerOff();
}

// A request the system has not answered yet is not sent again: a stuck login
// manager must not gather one pending call a second.
void TTurnOffForm::requestPowerOff() {
    if (requestPending_)
        return;
    requestPending_ = true;
    power_.powerOff([self = QPointer(this)](bool accepted) {
        if (!self)
            return;
        self->requestPending_ = false;
        self->BtnAnnullaTurnOff->setEnabled(!accepted);
    });
}

void TTurnOffForm::BtnAnnullaTurnOffClick() {
    WriteLog(QStringLiteral("Turn off pc cancel"));
    TimerTurnOff->stop();
    SecondiRimanenti = CountdownSeconds;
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
}

void TTurnOffForm::showSecondsLeft() {
    LblSecRim->setText(QString::number(SecondiRimanenti) + QLatin1Char(' ') + XsecSpegnim);
}
