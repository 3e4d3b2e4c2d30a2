#pragma once

// An alarm dialog on its own: a stand-in main window with the two toggles
// the dialog mirrors, recorded hooks, and the fakes for the prompts, the
// desktop and the clock. The settings file is real.

#include "common/lang/GestioneLingua.h"
#include "common/lang/Languages.h"
#include "common/log/DiagnosticLog.h"
#include "common/settings/SettingsStore.h"
#include "monitor/alarms/dialog/TAllarmeForm.h"
#include "monitor/sensor/Reading.h"

#include "FakeClock.h"
#include "FakePrompts.h"
#include "FakeShell.h"

#include <QFile>
#include <QFocusEvent>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include <memory>

// The Italian message texts the tests expect.
namespace Italian {
inline const QString NoValidEmail2 =
    QStringLiteral("Inserire un indirizzo email valido prima di abilitare la funzione");
inline const QString NoValidEmail = QStringLiteral("Inserire un indirizzo email valido");
inline const QString NoValidServer =
    QStringLiteral("Inserire un indirizzo valido per il server smtp");
inline const QString AlarmDisabled = QStringLiteral(
    "Allarme Temperatura disabilitato. Inserire un indirizzo email valido per abilitarlo.");
inline const QString WarningTurnOff =
    QStringLiteral("Al superamento della temperatura il computer sarà spento.\n\rTutto il lavoro "
                   "non salvato andrà perso. Sei sicuro di voler abilitare la funzionalità?");
} // namespace Italian

class AlarmDialogFixture {
public:
    FakeClock clock;
    SettingsStore store;
    FakePrompts prompts;
    FakeShell shell;
    GestioneLingua lingua;
    Lettura lettura;

    std::unique_ptr<QWidget> mainWindow;
    QToolButton* CheckAllarmeEmail = nullptr;
    QToolButton* MostraPopUp = nullptr;

    // What the dialog asked of the main side.
    bool reading = false;
    QList<bool> readingFlags;
    qint64 waitSeconds = 3600;
    QList<qint64> waitPeriods;
    QList<QPair<int, QString>> schedules;
    QList<bool> timerRuns;
    int sends = 0;
    bool sending = false;
    int smsClicks = 0;
    int creditClicks = 0;
    QString mainNoValidEmail2 = QStringLiteral("main window's own text");

    std::unique_ptr<TAllarmeForm> dialog;

    // The dialog goes before the host it asks.
    ~AlarmDialogFixture() { dialog.reset(); }

    void initLog() {
        InitLog({QStringLiteral("[57523] "), QStringLiteral("fallback.log"), &clock});
    }

    // A fresh start: no settings, no log, Italian, a main window with the
    // pop-up toggle pressed as it starts without settings.
    void reset() {
        dialog.reset();
        QFile::remove(store.filePath());
        QFile::remove(LogFilePath());
        prompts.clear();
        shell.started.clear();
        lingua.setActiveLanguage(Language::Italian);
        lettura = Lettura();
        lettura.UnitaTemp = QStringLiteral("°C");
        reading = false;
        readingFlags.clear();
        waitSeconds = 3600;
        waitPeriods.clear();
        schedules.clear();
        timerRuns.clear();
        sends = 0;
        sending = false;
        smsClicks = creditClicks = 0;
        newMainWindow();
    }

    void newMainWindow() {
        dialog.reset();
        mainWindow = std::make_unique<QWidget>();
        mainWindow->setGeometry(100, 200, 800, 600);
        CheckAllarmeEmail = newToggle("CheckAllarmeEmail", false);
        MostraPopUp = newToggle("MostraPopUp", true);
    }

    // Creates the dialog as the program does at start, once per test.
    TAllarmeForm& form() {
        if (!dialog) {
            dialog = std::make_unique<TAllarmeForm>(store, prompts, shell, clock, lingua, lettura,
                                                    mainWindow.get(), host);
            // Only the user's clicks on the main window's toggles run their
            // mirrors, as the alarm room wires them.
            QObject::connect(CheckAllarmeEmail, &QAbstractButton::clicked, dialog.get(),
                             &TAllarmeForm::CheckAllarmeEmailClick);
            QObject::connect(MostraPopUp, &QAbstractButton::clicked, dialog.get(),
                             &TAllarmeForm::MostraPopUpClick);
            recordRequests();
            dialog->FormCreate();
        }
        return *dialog;
    }

    // A restart: a new main window and a new dialog on the same settings.
    TAllarmeForm& restart() {
        newMainWindow();
        return form();
    }

    template <typename T> T* find(const char* name) {
        T* found = form().findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no element %s", name);
        return found;
    }
    QLineEdit* edit(const char* name) { return find<QLineEdit>(name); }
    QCheckBox* box(const char* name) { return find<QCheckBox>(name); }
    QComboBox* list(const char* name) { return find<QComboBox>(name); }
    QString text(const char* name) { return edit(name)->text(); }

    // Types into a field as the user does, through its typing filter.
    void type(const char* name, const QString& typed) {
        QLineEdit* field = edit(name);
        field->clear();
        QTest::keyClicks(field, typed);
    }

    // The user moves on from a field to another control of the dialog.
    void leave(const char* name) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit(name), &out);
    }

    void seed(const QString& name, const QVariant& value) {
        QSettings file(store.filePath(), QSettings::IniFormat);
        file.setValue(name, value);
    }
    void seedProtected(const QString& name, const QString& secret) {
        store.open()->writeProtected(name, secret);
    }
    QVariant stored(const QString& name) {
        return QSettings(store.filePath(), QSettings::IniFormat).value(name);
    }
    QByteArray fileBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The messages of the diagnostic log, one per line, without time stamps.
    QStringList log() {
        QStringList messages;
        for (const QByteArray& line : fileBytes(LogFilePath()).split('\n')) {
            const int tag = line.indexOf("] ");
            if (tag >= 0)
                messages.append(QString::fromUtf8(line.mid(tag + 2)).chopped(1));
        }
        return messages;
    }

    // Whether `expected` appear in the log in this order, others between.
    bool logHasInOrder(const QStringList& expected) {
        qsizetype from = 0;
        const QStringList messages = log();
        for (const QString& message : expected) {
            from = messages.indexOf(message, from);
            if (from < 0) {
                qWarning() << "not in the log in order:" << message << messages;
                return false;
            }
            ++from;
        }
        return true;
    }

private:
    // What the dialog asks of the evaluation and of the SMS sender.
    void recordRequests() {
        QObject::connect(dialog.get(), &TAllarmeForm::regularEmailScheduled,
                         [this](int kind, const QString& hours) {
                             schedules.append({kind, hours});
                         });
        QObject::connect(dialog.get(), &TAllarmeForm::regularEmailSwitched,
                         [this](bool running) { timerRuns.append(running); });
        QObject::connect(dialog.get(), &TAllarmeForm::testSmsWanted, [this] { ++smsClicks; });
        QObject::connect(dialog.get(), &TAllarmeForm::smsCreditWanted, [this] { ++creditClicks; });
    }

    QToolButton* newToggle(const char* name, bool pressed) {
        auto* toggle = new QToolButton(mainWindow.get());
        toggle->setObjectName(QString::fromLatin1(name));
        toggle->setCheckable(true);
        toggle->setChecked(pressed);
        return toggle;
    }

public:
    // What the dialog asks of the main side, answered from the fields above.
    class Host final : public AlarmDialogHost {
    public:
        explicit Host(AlarmDialogFixture& fixture)
            : f_(fixture) {}

        bool emailAlarmOn() const override { return f_.CheckAllarmeEmail->isChecked(); }
        void setEmailAlarm(bool on) override { f_.CheckAllarmeEmail->setChecked(on); }
        bool popupOn() const override { return f_.MostraPopUp->isChecked(); }
        void setPopup(bool on) override { f_.MostraPopUp->setChecked(on); }
        QString mainNoValidEmail2() const override { return f_.mainNoValidEmail2; }
        bool LetturaImpostazioni() const override { return f_.reading; }
        void setLetturaImpostazioni(bool on) override {
            f_.reading = on;
            f_.readingFlags.append(on);
        }
        qint64 alarmWaitSeconds() const override { return f_.waitSeconds; }
        void setAlarmWaitSeconds(qint64 seconds) override {
            f_.waitSeconds = seconds;
            f_.waitPeriods.append(seconds);
        }
        bool sendEmail() override {
            ++f_.sends;
            return true;
        }
        bool emailOnItsWay() const override { return f_.sending; }

    private:
        AlarmDialogFixture& f_;
    };
    Host host{*this};
};
