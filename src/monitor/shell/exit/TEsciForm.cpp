/*
 * Runs the dialog that asks before the program exits, and keeps its switch and password in the
 * settings store. The constructor builds the controls and the translator; FormCreate then loads
 * the messages and the stored values and must run before the dialog is used. Each showing starts
 * with an empty password edit, the buttons consult ExitPasswordRules, and every way of closing
 * passes through done, which saves. The password in memory is what the rules judge by, so it is
 * updated together with the store.
 */
#include "TEsciForm.h"

#include "ExitPasswordRules.h"
#include "common/lang/SiLang.h"
#include "common/lang/WindowTable.h"
#include "common/log/DiagnosticLog.h"
#include "common/settings/MonitorValues.h"
#include "common/settings/SettingsStore.h"
#include "common/widgets/DialogButton.h"
#include "common/widgets/MainWindowPlacement.h"
#include "platform/Prompts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TEsciForm::TEsciForm(SettingsStore& store, Prompts& prompts, GestioneLingua& lingua,
                     QWidget* mainWindow, std::function<bool()> anyIconSwitchOn)
    : QDialog(mainWindow)
    , store_(store)
    , prompts_(prompts)
    , mainWindow_(mainWindow)
    , anyIconSwitchOn_(std::move(anyIconSwitchOn)) {
    // Modal to the main window only: after "Riduci ad icona" the
    // notification-area icons, windows of their own, must still take the
    // click that brings the main window back and closes this dialog.
    setWindowModality(Qt::WindowModal);
    buildControls();
    siLang1 = new SiLang(this, WindowTable(QStringLiteral("TEsciForm")), &lingua);
    connect(siLang1, &SiLang::ChangeLanguage, this, &TEsciForm::siLang1ChangeLanguage);
    connect(btnExit, &QPushButton::clicked, this, &TEsciForm::btnExitClick);
    connect(btnIcon, &QPushButton::clicked, this, &TEsciForm::btnIconClick);
    connect(btAnnula, &QPushButton::clicked, this, &TEsciForm::btAnnulaClick);
    // Only the user's clicks run the rule; setting the box from code does not.
    connect(ChkExitPassword, &QCheckBox::clicked, this, &TEsciForm::ChkExitPasswordClick);
    connect(btnReset, &QPushButton::clicked, this, &TEsciForm::btnResetClick);
}

void TEsciForm::buildControls() {
    setWindowTitle(QStringLiteral("Sei sicuro di volere uscire?"));
    btnExit = NewDialogButton(this, QStringLiteral("btnExit"), QStringLiteral("Esci"));
    btnIcon = NewDialogButton(this, QStringLiteral("btnIcon"), QStringLiteral("Riduci ad icona"));
    btAnnula = NewDialogButton(this, QStringLiteral("btAnnula"), QStringLiteral("Annulla"));
    btnReset =
        NewDialogButton(this, QStringLiteral("btnReset"), QStringLiteral("Resetta Password"));
    ChkExitPassword = new QCheckBox(QStringLiteral("Chiusura con password"), this);
    ChkExitPassword->setObjectName(QStringLiteral("ChkExitPassword"));
    ExitPassword = new QLineEdit(this);
    ExitPassword->setObjectName(QStringLiteral("ExitPassword"));
    ExitPassword->setEchoMode(QLineEdit::Password);
    // Character 42 is the asterisk, shown in place of each typed character.
    ExitPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    ExitPassword->setToolTip(QStringLiteral("Inserisci la password per la chiusura"));

    auto* actions = new QHBoxLayout;
    actions->addWidget(btnExit);
    actions->addWidget(btnIcon);
    actions->addWidget(btAnnula);
    auto* password = new QHBoxLayout;
    password->addWidget(ChkExitPassword);
    password->addWidget(ExitPassword);
    password->addWidget(btnReset);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(actions);
    layout->addLayout(password);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TEsciForm::FormCreate() {
    // Comes before the store is opened, so that the messages have their texts even when the early
    // return is taken.
    UpdateStrings();
    const auto key = store_.open();
    if (!key)
        return;
    // A value that is absent leaves the box as it was built, unticked.
    if (const auto on = key->readBool(MonitorValues::ExitPasswordOn))
        ChkExitPassword->setChecked(*on);
    PasswordUscita = StoredExitPassword::read(*key);
}

void TEsciForm::showEvent(QShowEvent* event) {
    // A show event from the window system, such as a restore, must not clear a half-typed password
    // or move the dialog.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TEsciForm::FormShow() {
    WriteLog(QStringLiteral("Close form"));
    ExitPassword->clear();
    // Asked at each showing, since the icon switches can change while the dialog is hidden.
    btnIcon->setEnabled(anyIconSwitchOn_());
    placeOverMainWindow(*this, mainWindow_, OverMainWindow::AboveMiddle);
}

void TEsciForm::done(int result) {
    // accept(), reject() and close() all arrive here. Visibility must be tested before
    // QDialog::done hides the dialog; the test also keeps a call on a hidden dialog from storing
    // again.
    if (isVisible())
        FormClose();
    QDialog::done(result);
}

void TEsciForm::FormClose() {
    const QString typed = ExitPassword->text();
    // The clear text has no use once the dialog is closed.
    ExitPassword->clear();
    const auto key = store_.open();
    if (!key)
        return;
    const bool on = ChkExitPassword->isChecked();
    key->writeBool(MonitorValues::ExitPasswordOn, on);
    // With the switch on, nothing stored and "abc" typed, the hash of "abc" is written.
    // PasswordUscita takes it over too, so the next showing already demands it.
    if (ExitPasswordRules::StoreOnClose(on, PasswordUscita, typed))
        PasswordUscita = StoredExitPassword::store(*key, typed);
}

void TEsciForm::btnExitClick() {
    // A first password does not block the exit: with nothing stored the exit is allowed, and
    // accept() then leads to FormClose, which stores the typed text.
    if (!ExitPasswordRules::ExitAllowed(ChkExitPassword->isChecked(), PasswordUscita,
                                        ExitPassword->text())) {
        inform(strsWrongPasswordApp);
        return;
    }
    // Set before accept(), so that whatever runs while the dialog finishes already sees the exit
    // as confirmed.
    uscitaConfermata_ = true;
    WriteLog(QStringLiteral("Close btn"));
    accept();
}

void TEsciForm::btnIconClick() {
    emit minimiseRequested();
}

void TEsciForm::btAnnulaClick() {
    // Cancelling gives up the exit, not the settings: reject() also leads through done to
    // FormClose, which saves the switch and a first password.
    reject();
}

void TEsciForm::ChkExitPasswordClick(bool checked) {
    using ExitPasswordRules::SwitchChange;
    // `checked` is the state after the click, so its opposite undoes the click. Unticking with a
    // wrong password arrives as false, and setChecked(true) ticks the box again. That call emits
    // no clicked signal, so the rule does not run a second time.
    switch (ExitPasswordRules::JudgeSwitchChange(PasswordUscita, ExitPassword->text())) {
    case SwitchChange::NoPassword:
        inform(strsNoPassword);
        ChkExitPassword->setChecked(!checked);
        break;
    case SwitchChange::WrongPassword:
        ChkExitPassword->setChecked(!checked);
        inform(strsWrongPasswordPref);
        break;
    case SwitchChange::Stands:
        break;
    }
}

void TEsciForm::btnResetClick() {
    if (!ExitPasswordRules::ResetAllowed(PasswordUscita, ExitPassword->text())) {
        inform(strsWrongPasswordReset);
        return;
    }
    WriteLog(QStringLiteral("Reset close pwd"));
    // Forgotten in memory first, so the rules see no password from here on even if the store
    // cannot be opened.
    PasswordUscita = {};
    ExitPassword->clear();
    ChkExitPassword->setChecked(false);
    // The stored password is removed at once, whereas the switch, now off, is written when the
    // dialog closes.
    const auto key = store_.open();
    if (key && key->contains(MonitorValues::ExitPassword))
        key->remove(MonitorValues::ExitPassword);
}

void TEsciForm::siLang1ChangeLanguage() {
    UpdateStrings();
}

void TEsciForm::UpdateStrings() {
    // The members are copies of the translated texts, so they have to be fetched again after each
    // change of language.
    strsNoPassword = siLang1->message(QStringLiteral("strsNoPassword"));
    strsWrongPasswordApp = siLang1->message(QStringLiteral("strsWrongPasswordApp"));
    strsWrongPasswordPref = siLang1->message(QStringLiteral("strsWrongPasswordPref"));
    strsWrongPasswordReset = siLang1->message(QStringLiteral("strsWrongPasswordReset"));
}

// Titled like every message box of the program where the table names them,
// with the program's name where it does not.
void TEsciForm::inform(const QString& text) {
    QString title = siLang1->text(TableSection::Dialogs, QStringLiteral("mtInformation"));
    if (title.isEmpty())
        title = QCoreApplication::applicationName();
    prompts_.message(Prompts::Icon::Information, title, text);
}
