/*
 * Drives the monitor's main window as a user and the desktop would, and checks what comes of it on
 * screen, in the log, in the settings file and in the fixture's record of prompts, opened files
 * and started programs. The cases share one path: stored values are laid down first, then a
 * MonitorFixture is built and started, so that the start-up read meets them. A LogTail hears lines
 * from its own construction on, so its place in a case decides which lines are compared. Modal
 * dialogs block the call that opens them, so their answers are queued on a timer beforehand.
 */
#include "MonitorFixture.h"
#include "WindowPart.h"
#include "common/settings/MonitorValues.h"
#include "common/settings/SettingsStore.h"
#include "common/widgets/OfficeStatusBar.h"
#include "monitor/alarms/dialog/TAllarmeForm.h"
#include "monitor/display/TextTrayIcon.h"
#include "monitor/display/ThermometerGauge.h"
#include "monitor/display/TrayPresence.h"
#include "monitor/sensor/TDispInfoForm.h"
#include "monitor/shell/exit/TEsciForm.h"
#include "monitor/shell/settings/MainSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace {

// Answers the exit dialog once it is up: clicks the named button.
void answerExitDialog(TEsciForm& dialog, const char* button) {
    // The call that opens the dialog does not return until it is answered, so this must be called
    // before close(). The zero timer then fires inside the dialog's own event loop. With the
    // dialog as context object the click is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, [&dialog, button] {
        dialog.findChild<QPushButton*>(QLatin1String(button))->click();
    });
}

// The values confirmedExitSavesEverything expects in the file after a confirmed exit. The switches
// for icons and graphs are left out on purpose, as that case also checks that they are absent.
const QStringList FullSave{"AsseV_auto",      "AsseV_min",        "AsseV_max",
                           "AsseO_auto",      "AsseO_perc",       "AsseO_min",
                           "AsseO_max",       "AsseO_sec",        "AsseO_mis",
                           "colore_temp",     "colore_RH",        "AutoSaveLog",
                           "AutoSaveLog_min", "AutoStartMonitor", "StartMinimized",
                           "AutoUpdate",      "unita_misura",     "lingua",
                           "ritardo_acq",     "calibrazione",     "customautosavefilename",
                           "web_user",        "web_pass",         "invia_web",
                           "invia_push"};

// A value as the table writes what it holds while absent.
QString storedForm(SettingsStore::Key& key, const StoredValue& row) {
    // The result must be spelled exactly as the table spells its absent values, since
    // theTableSaysWhatAFirstStartHolds compares the two as text: a Bool gives "true" or "false",
    // an Int its decimal digits. A value that cannot be read counts as false, 0 or empty text.
    switch (row.type) {
    case StoredValue::Type::Bool:
        return key.readBool(row).value_or(false) ? QStringLiteral("true") : QStringLiteral("false");
    case StoredValue::Type::Int:
        return QString::number(key.readInt(row).value_or(0));
    case StoredValue::Type::Text:
        break;
    }
    // Encrypted rows need readProtected, because what lies in the file for them is a byte array
    // and not the text itself.
    const auto text =
        row.kept == StoredValue::Kept::Encrypted ? key.readProtected(row) : key.readText(row);
    return text.value_or(QString());
}

// Manuals laid in the program's folder and in the working folder for one
// case, and taken away after it; a broken run's leftovers go first.
class PlacedManuals {
public:
    PlacedManuals(const QStringList& inProgram, const QStringList& inCurrent) {
        clear();
        // The two folders have to differ when the tests run. If the working folder were the
        // program's folder, a manual placed in one would be found in the other and the search
        // order could not be told.
        place(programFolder(), inProgram);
        place(QDir::currentPath(), inCurrent);
    }
    ~PlacedManuals() { clear(); }

    static QString programFolder() { return QCoreApplication::applicationDirPath(); }
    // "program/<name>" or "current/<name>" as a full path.
    static QString path(const QString& where) {
        // Splits at the first slash: "program/manual_es.pdf" gives the program's folder and
        // "manual_es.pdf". Whatever does not start with "program/" is taken to lie in the working
        // folder.
        const QString folder =
            where.startsWith(QStringLiteral("program/")) ? programFolder() : QDir::currentPath();
        return QDir(folder).filePath(where.section(u'/', 1));
    }

private:
    static void place(const QString& folder, const QStringList& names) {
        for (const QString& name : names) {
            QFile file(QDir(folder).filePath(name));
            // A file that cannot be created is passed over without a message here. The case then
            // shows it, when the path opened is not the one expected.
            if (file.open(QIODevice::WriteOnly))
                file.write("%PDF-1.4\n");
        }
    }
    static void clear() {
        // Both names go from both folders, whichever were placed, and removing a file that is not
        // there does no harm. A manual under a further name has to be added here too, or it would
        // stay behind and be found by the next row.
        for (const QString& folder : {programFolder(), QDir::currentPath()}) {
            QFile::remove(QDir(folder).filePath(QStringLiteral("manuale.pdf")));
            QFile::remove(QDir(folder).filePath(QStringLiteral("manual_es.pdf")));
        }
    }
};

// A window of its own, as each notification-area icon is: no parent, so no
// dialog of the main window may hold up its clicks.
class ClickCounter : public QWidget {
public:
    // Kept in order of arrival, so a click that was held up, doubled or swapped shows when the
    // list is compared.
    QList<Qt::MouseButton> pressed;

protected:
    void mousePressEvent(QMouseEvent* event) override { pressed.append(event->button()); }
};

// Clicks as the window system delivers them, where a modal window can stop them.
void systemClick(QWidget* widget, Qt::MouseButton button, QPoint at = {}) {
    // Sending to the QWindow takes the path of real input, which Qt stops at a modal dialog; the
    // widget overload of mouseClick would go straight to the widget and prove nothing. The widget
    // must be a window already shown, since windowHandle() is null before that. A null point
    // stands for the centre, so the corner (0, 0) cannot be asked for.
    QTest::mouseClick(widget->windowHandle(), button, {},
                      at.isNull() ? widget->rect().center() : at);
}

// Each StoredValue converts to its name. Order and repeats are kept, which the search for
// duplicates in everyDeclaredValueIsReadAndEveryWrittenOneDeclared depends on.
QStringList namesOf(const std::vector<StoredValue>& values) {
    return QStringList(values.begin(), values.end());
}

} // namespace

// Qt Test runs each private slot as a case, and a slot ending in _data supplies the rows for the
// one of the same name. The cases build their own fixture as a local, so a failed check, which
// returns early, still tears it down.
class tst_TMainForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each case and before each row of a data-driven one, so that values stored or
    // saved by one never reach the next.
    void init() { clearSettings(); }

    void startUpLogsItsStepsInOrder() {
        // Has to exist before the fixture starts, or the first lines would be missed and all the
        // positions below would shift.
        LogTail log;
        MonitorFixture monitor;
        QVERIFY(monitor.start());
        const QStringList lines = log.messages();
        QCOMPARE(lines.mid(0, 3),
                 (QStringList{"Startup", "visible form", "Starting app - show=-1"}));
        QCOMPARE(lines.at(3), QStringLiteral("App vers 1.0.0.0"));
        QCOMPARE(lines.at(4), QStringLiteral("dir ") + QDir::currentPath());
        // Wants three groups of digits and nothing after them: "win 10.0.1" fits, "win 10.0" does
        // not.
        QVERIFY(
            lines.at(5).contains(QRegularExpression(QStringLiteral("^win \\d+\\.\\d+\\.\\d+$"))));
        // The cloud login (nothing to log in with: a logout) and the autosave
        // actions run as part of the read.
        QCOMPARE(lines.mid(6, 10),
                 (QStringList{"Reading setting...", "o Software\\Norvane\\Ventaro", "Logout",
                              "CodiceSensChange", "Send to server disabled", "AutoSave time 1",
                              "AutoSave 0", "Setting read", "App started", "Alarm setting"}));
        // The number agrees with the time of day as a fraction of the day: 13:48:20 is 49700
        // seconds, and 49700 / 86400 = 0.57523. No clock is set in this case, so it relies on the
        // fixture for a start at that time. The file is read raw because the tab and the CR LF are
        // part of what is checked.
        QFile file(LogFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The run number of a start at 13:48:20.
        QVERIFY(file.readAll().contains("\t[57523] Startup\r\n"));
    }

    void firstStartShowsTheDesignedState() {
        MonitorFixture monitor;
        monitor.start();
        const MainWidgets& w = monitor.w();
        QCOMPARE(monitor.form().windowTitle(), QStringLiteral("Ventaro and Temperature Monitor"));
        QCOMPARE(w.AdvToolBarPager1->currentIndex(), 0);
        QCOMPARE(w.AdvOfficeStatusBar1->panelText(0), QStringLiteral("Stato: Disconnesso"));
        QCOMPARE(w.TextTrayTemp->text(), QStringLiteral("OF"));
        QCOMPARE(w.TextTrayRH->text(), QStringLiteral("OF"));
        // A disabled box also matters to switchesStoreThemselvesWhenClicked, which counts on this
        // state when it clicks the box and expects nothing to be stored.
        QVERIFY(!w.CheckRHTrayIcon->isEnabled());
        QCOMPARE(w.vrThermoMeterTemp->maximum(), 60.0);
        QCOMPARE(w.vrThermoMeterTemp->peakMaximum(), 60.0);
        QCOMPARE(w.vrThermoMeterRH->maximum(), 100.0);
        QCOMPARE(w.AdvOfficeStatusBar1->progressMaximum(), 2);
        QCOMPARE(w.LblRitardo->text(), QStringLiteral("2"));
        QCOMPARE(w.LblCal->text(), QStringLiteral("0°C"));
        QCOMPARE(monitor.form().sensorLink().lettura.UnitaTemp, QStringLiteral("°C"));
        QVERIFY(monitor.form().sensorLink().PrimoDato);
        // The key exists from the first start on, yet holds no value but the
        // fixture's own for update checks.
        QVERIFY(QFile::exists(DataFolders::settingsFile()));
        // The whole list is compared, so a start that wrote even one default value of its own
        // would fail here.
        QCOMPARE(QSettings(DataFolders::settingsFile(), QSettings::IniFormat).allKeys(),
                 (QStringList{QStringLiteral("AutoUpdate"), QStringLiteral("update_url")}));
    }

    void neverStartsHiddenWithoutAVisibleIcon() {
        // No notification area exists offscreen, so no icon can bring the
        // window back: it starts shown whatever the wish.
        storeSetting(QStringLiteral("StartMinimized"), 1);
        LogTail log;
        MonitorFixture monitor;
        QVERIFY(monitor.start());
        QVERIFY(monitor.w().ChkAvviaRidotto->isChecked());
        QCOMPARE(log.messages().at(1), QStringLiteral("visible form"));
        // The two menu entries mirror the window: while it is shown, showing it is disabled and
        // hiding it is enabled.
        QVERIFY(!monitor.w().MostraFinestra1->isEnabled());
        QVERIFY(monitor.w().NascondiFinestra1->isEnabled());
    }

    void storedValuesReachTheControls() {
        // Several of these values are out of range or unknown on purpose, to show what the
        // controls make of them rather than only that they arrive.
        storeSetting(QStringLiteral("calibrazione"), 45);
        storeSetting(QStringLiteral("ritardo_acq"), 0);
        storeSetting(QStringLiteral("unita_misura"), QStringLiteral("X"));
        storeSetting(QStringLiteral("AsseO_perc"), 1);
        storeSetting(QStringLiteral("AsseV_max"), QStringLiteral("45.5"));
        storeSetting(QStringLiteral("web_pass"), QStringLiteral("clear"));
        storeSetting(QStringLiteral("AutoStartMonitor"), 0);
        storeSetting(QStringLiteral("icona_RH"), 0);
        MonitorFixture monitor;
        monitor.start();
        const MainWidgets& w = monitor.w();
        // The stored 45 ends at 30, the most the control takes. The label counts in tenths of a
        // degree, so 30 reads 3°C.
        QCOMPARE(w.TrackBarCalib->value(), 30);
        QCOMPARE(w.LblCal->text(), QStringLiteral("3°C"));
        // The stored 0 is raised to 1, and the label follows the corrected value, not the stored
        // one.
        QCOMPARE(w.TrackBarRitardo->value(), 1);
        QCOMPARE(w.LblRitardo->text(), QStringLiteral("1"));
        // The unknown unit "X" falls back to the first entry of the list instead of leaving
        // nothing selected.
        QCOMPARE(w.cmbGradi->currentIndex(), 0);
        QVERIFY(w.AsseOrizPerc->isChecked());
        QVERIFY(!w.AsseOrizSec->isChecked());
        QCOMPARE(w.AyMax->text(), QStringLiteral("45.5"));
        // A password stored as plain text is still read, although a save writes it as a byte
        // array, as confirmedExitSavesEverything checks.
        QCOMPARE(w.WebPassword->text(), QStringLiteral("clear"));
        QVERIFY(!w.ChkAutoStartMonitor->isChecked());
        QVERIFY(!PartOf<TrayPresence>(monitor.form()).IconaRHVoluta());
    }

    // A value a room declares but the order leaves out would never be read;
    // one in the order that no room declares would stop the read. The table's
    // rows of the main window are exactly what the rooms declare.
    void everyDeclaredValueIsReadAndEveryWrittenOneDeclared() {
        MonitorFixture monitor;
        monitor.start();
        const MainSettings& settings = PartOf<MainSettings>(monitor.form());
        QStringList declared = namesOf(settings.declaredValues());
        QStringList read = namesOf(MainSettings::readOrder());
        QStringList tableRows;
        for (const StoredValue& row : MonitorValues::All) {
            // Rows of both groups are the main window's: those it saves together and the switches
            // that are stored on their own. Rows of other groups, such as the alarm dialog's, are
            // declared elsewhere and would spoil the comparison.
            if (row.group == StoredValue::Group::MainWindow ||
                row.group == StoredValue::Group::MainWindowSwitch)
                tableRows << row;
        }
        // Sorting leaves only the question of which names are there. The order of reading itself
        // is not checked by this case.
        declared.sort();
        read.sort();
        tableRows.sort();
        QCOMPARE(read, declared);
        QCOMPARE(tableRows, declared);
        // A name listed twice in both lists would pass the comparisons above, yet gives 1 here.
        // The call also alters the list, so it has to come after them.
        QCOMPARE(read.removeDuplicates(), 0);
        // Checked one way only: a declared value may be missing from the write order, as a switch
        // that stores itself on a click needs no place in it.
        for (const QString& name : namesOf(MainSettings::writeOrder()))
            QVERIFY2(declared.contains(name), qPrintable(name));
    }

    void aValueOfTheWrongTypeDoesNotStopTheRead() {
        storeSetting(QStringLiteral("lingua"), QStringLiteral("abc"));
        storeSetting(QStringLiteral("calibrazione"), -15);
        LogTail log;
        MonitorFixture monitor;
        monitor.start();
        // Index 1 is Italian, the language of a first start, so the unreadable value leaves the
        // default in place. The calibration stored beside it still arrives, which shows the read
        // went on.
        QCOMPARE(monitor.w().cmdLingua->currentIndex(), 1);
        QCOMPARE(monitor.w().TrackBarCalib->value(), -15);
        QCOMPARE(monitor.w().LblCal->text(), QStringLiteral("-1.5°C"));
        // One line names the bad value: it is reported, and not repeated.
        QCOMPARE(log.messages().filter(QStringLiteral("lingua")).size(), 1);
        QVERIFY(!monitor.app.store().LetturaImpostazioni());
        QVERIFY(log.messages().contains(QStringLiteral("Setting read")));
    }

    void storedLanguageSwitchesDuringTheRead() {
        storeSetting(QStringLiteral("lingua"), 0);
        LogTail log;
        MonitorFixture monitor;
        monitor.start();
        // The language number and the position in the list are different numberings: the stored 0
        // is the list index of English, while the active language then reads 2.
        QCOMPARE(monitor.app.lingua().activeLanguage(), 2);
        QCOMPARE(monitor.w().ExitBtn->text(), QStringLiteral("Exit"));
        QCOMPARE(monitor.w().AdvOfficeStatusBar1->panelText(0),
                 QStringLiteral("Status: Disconnected"));
        const QStringList lines = log.messages();
        // Both comparisons are needed. A missing language line has index -1, which would pass the
        // second one but fails this one.
        QVERIFY(lines.indexOf(QStringLiteral("Lingua: inglese")) >
                lines.indexOf(QStringLiteral("Reading setting...")));
        QVERIFY(lines.indexOf(QStringLiteral("Lingua: inglese")) <
                lines.indexOf(QStringLiteral("Setting read")));
    }

    void switchingLanguage() {
        MonitorFixture monitor;
        monitor.start();
        const MainWidgets& w = monitor.w();
        // Stands for a live reading. The switch of language must translate captions yet leave
        // measured values and the calibration label as they are, which is checked after the
        // switch.
        w.LblTemp->setText(QStringLiteral("21.5 °C"));
        w.TrackBarCalib->setValue(-15);
        LogTail log;
        w.cmdLingua->setCurrentIndex(0);
        // The alarm dialog reads its stored texts again after the switch.
        QCOMPARE(log.messages().mid(0, 2),
                 (QStringList{"Lingua: inglese", "Reading setting (alarm)..."}));
        QCOMPARE(w.AdvToolBarPager1->tabText(0), QStringLiteral("Acquisition"));
        QCOMPARE(w.vrThermoMeterTemp->caption(), QStringLiteral("Temperature"));
        QCOMPARE(w.vrThermoMeterRH->caption(), QStringLiteral("Humidity"));
        QCOMPARE(w.AdvOfficeStatusBar1->clockFormat(), QStringLiteral("MM/dd/yyyy hh:mm:ss"));
        QCOMPARE(w.LblTemp->text(), QStringLiteral("21.5 °C"));
        QCOMPARE(w.LblCal->text(), QStringLiteral("-1.5°C"));
        QCOMPARE(monitor.form().strings().display.strsTemp, QStringLiteral("Temperature"));

        w.cmdLingua->setCurrentIndex(2);
        // This row has no Spanish cell, so it keeps the language shown before, here English. The
        // result depends on the way taken: switchingStraightToSpanish ends with the Italian text
        // for the same button. The clock format behaves alike.
        QCOMPARE(w.btnFullScreen->text(), QStringLiteral("Close FullScreen"));
        QCOMPARE(w.AdvOfficeStatusBar1->clockFormat(), QStringLiteral("MM/dd/yyyy hh:mm:ss"));
        QCOMPARE(w.AdvOfficeStatusBar1->panelText(0), QStringLiteral("Estado: Desconectado"));
        QCOMPARE(monitor.form().strings().sensor.strsHIDProductID, QStringLiteral("ProductID: "));
    }

    // Straight from Italian, the rows without a Spanish cell keep Italian.
    void switchingStraightToSpanish() {
        MonitorFixture monitor;
        monitor.start();
        const MainWidgets& w = monitor.w();
        w.cmdLingua->setCurrentIndex(2);
        QCOMPARE(w.AdvToolBarPager1->tabText(0), QStringLiteral("Adquisicion"));
        QCOMPARE(w.btnFullScreen->text(), QStringLiteral("Chiudi FullScreen"));
        QCOMPARE(w.AdvOfficeStatusBar1->clockFormat(), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        // An empty caption means that none is given and the box keeps its standard button. Unlike
        // the window's texts above, captions do not keep the Italian ones.
        QCOMPARE(monitor.prompts.buttonCaptions().yes, QString());
        QCOMPARE(monitor.form().strings().sensor.strsHIDVendorID, QStringLiteral("VendorID: "));
    }

    // The standard buttons of every box are the table's, in the language
    // chosen; where the table leaves a caption empty (OK and No in English,
    // all of them in Spanish) none is given and the buttons keep theirs.
    void messageBoxButtonsFollowTheLanguage() {
        MonitorFixture monitor;
        monitor.start();
        // Asks the prompts afresh at each call, so that the three comparisons see the captions
        // after each switch and not a copy taken before.
        const auto captions = [&monitor] {
            const Prompts::ButtonCaptions& c = monitor.prompts.buttonCaptions();
            return QStringList{c.ok, c.cancel, c.yes, c.no};
        };
        QCOMPARE(captions(), (QStringList{"OK", "Annulla", "&Si", "&No"}));
        monitor.w().cmdLingua->setCurrentIndex(0);
        QCOMPARE(captions(), (QStringList{"", "Cancel", "&Yes", ""}));
        monitor.w().cmdLingua->setCurrentIndex(2);
        QCOMPARE(captions(), (QStringList{"", "", "", ""}));
    }

    void everyWindowFollowsTheLanguage() {
        MonitorFixture monitor;
        monitor.start();
        monitor.w().cmdLingua->setCurrentIndex(0);
        // Both dialogs are asked for after the switch, so the case shows that they come up in the
        // chosen language, not that an open one is translated in place.
        TDispInfoForm& devices = monitor.app.deviceDialog();
        QCOMPARE(devices.windowTitle(), QStringLiteral("Device information"));
        // The dialog's own labels, not the main window's rows of the same name.
        QCOMPARE(devices.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("USB HID devices connected to the computer:"));
        QCOMPARE(monitor.w().Label1->text(), QStringLiteral("Elapsed Time"));
        QCOMPARE(monitor.app.exitDialog().windowTitle(),
                 QStringLiteral("Are you sure you want to quit?"));
    }

    void switchesStoreThemselvesWhenClicked() {
        MonitorFixture monitor;
        monitor.start();
        // No save is called in this case, so a value found in the settings can only come from the
        // click itself. The icon switch starts on, and one click stores 0.
        QTest::mouseClick(monitor.w().CheckTempTrayIcon, Qt::LeftButton);
        QCOMPARE(storedSetting(QStringLiteral("icona_temp")).toInt(), 0);
        // The fixture starts it unchecked.
        monitor.w().ChkAutoUpdate->click();
        QCOMPARE(storedSetting(QStringLiteral("AutoUpdate")).toInt(), 1);
        monitor.w().MostraPopUp->click();
        QCOMPARE(storedSetting(QStringLiteral("popup")).toInt(), 0);
        // A disabled switch stores nothing.
        monitor.w().CheckRHTrayIcon->click();
        // An invalid value means the key is absent, which tells "nothing stored" from a stored 0.
        QVERIFY(!storedSetting(QStringLiteral("icona_RH")).isValid());
    }

    void cancellingTheExitKeepsTheProgramRunning() {
        MonitorFixture monitor;
        monitor.start();
        QSignalSpy ended(&monitor.form(), &TMainForm::ended);
        LogTail log;
        answerExitDialog(monitor.app.exitDialog(), "btAnnula");
        // close() returns false when the window refuses to close. The call lasts as long as the
        // dialog does, so the checks below already see the outcome.
        QVERIFY(!monitor.form().close());
        QCOMPARE(ended.count(), 0);
        QVERIFY(log.messages().contains(QStringLiteral("canCloseQuery: 0")));
        QVERIFY(!log.messages().contains(QStringLiteral("Saving setting...")));
    }

    // "Riduci ad icona" leaves the dialog open, waiting for the main window to
    // come back: the icons' clicks and their menu still reach the program,
    // and bring the window back without exiting.
    void theIconsStillAnswerWhileTheExitDialogWaits_data() {
        QTest::addColumn<bool>("throughTheMenu");
        QTest::newRow("icon click") << false;
        QTest::newRow("menu") << true;
    }
    void theIconsStillAnswerWhileTheExitDialogWaits() {
        QFETCH(bool, throughTheMenu);
        MonitorFixture monitor;
        monitor.start();
        TMainForm& form = monitor.form();
        TEsciForm& dialog = monitor.app.exitDialog();
        // The icon object exists as a child of its widget even where no notification area shows
        // it, so its signal and its menu can be used directly.
        auto* tray = monitor.w().TextTrayTemp->findChild<QSystemTrayIcon*>();
        QMenu* menu = tray->contextMenu();
        QVERIFY(menu);
        QSignalSpy ended(&form, &TMainForm::ended);
        // Shown and exposed before the dialog opens, because systemClick needs its native window.
        ClickCounter icon;
        icon.show();
        QVERIFY(QTest::qWaitForWindowExposed(&icon));
        form.show();
        bool waited = false;
        // Runs inside the dialog's event loop while form.close() below has not returned, so the
        // locals captured by reference are still alive.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.findChild<QPushButton*>(QStringLiteral("btnIcon"))->click();
            // Where a notification area hosts the icons the window leaves
            // the screen; this platform has none.
            form.hide();
            // Puts the menu in the state for a hidden window. Without it the entry that shows the
            // window would still be disabled, and the click on it in the menu row would do
            // nothing.
            PartOf<TrayPresence>(form).setMenuForShownWindow(false);
            waited = dialog.isVisible();
            systemClick(&icon, Qt::LeftButton);
            systemClick(&icon, Qt::RightButton);
            if (throughTheMenu) {
                // popup() returns at once, where exec() would wait for a choice and never reach
                // the click. The click is sent only once the menu is exposed, as it needs its
                // native window and final geometry.
                menu->popup(QPoint(10, 10));
                if (QTest::qWaitForWindowExposed(menu))
                    systemClick(menu, Qt::LeftButton,
                                menu->actionGeometry(monitor.w().MostraFinestra1).center());
            } else {
                // Sends what a platform with a notification area would report for a plain click on
                // the icon.
                Q_EMIT tray->activated(QSystemTrayIcon::Trigger);
            }
            // A way back that failed must not leave the test waiting.
            if (dialog.isVisible())
                dialog.reject();
        });
        // False even though the dialog went away: bringing the window back counts as not exiting.
        QVERIFY(!form.close());
        QVERIFY(waited);
        QCOMPARE(icon.pressed, (QList<Qt::MouseButton>{Qt::LeftButton, Qt::RightButton}));
        QVERIFY(form.isVisible());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(ended.count(), 0);
        // The entry is disabled again, so the menu has followed the window back from the hidden
        // state set above.
        QVERIFY(!monitor.w().MostraFinestra1->isEnabled());
    }

    // "Esci" from the icons' menu while the exit dialog already asks, after
    // "Riduci ad icona", leaves that one dialog asking: no second dialog
    // over it, no exit.
    void exitFromTheMenuWhileTheDialogAsksLeavesItAsking_data() {
        QTest::addColumn<bool>("fromTheWindowManager");
        QTest::newRow("exit button") << false;
        QTest::newRow("window manager's close") << true;
    }
    void exitFromTheMenuWhileTheDialogAsksLeavesItAsking() {
        QFETCH(bool, fromTheWindowManager);
        MonitorFixture monitor;
        monitor.start();
        TMainForm& form = monitor.form();
        TEsciForm& dialog = monitor.app.exitDialog();
        QSignalSpy ended(&form, &TMainForm::ended);
        form.show();
        // Qt only warns when exec() is called on a dialog that is already running. This turns the
        // warning into a failure, so a second exec() on the same dialog cannot pass unnoticed.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("[Rr]ecursive")));
        bool stillAsking = false;
        QTimer::singleShot(0, &dialog, [&] {
            dialog.findChild<QPushButton*>(QStringLiteral("btnIcon"))->click();
            form.hide();
            // Must return at once. If it opened a dialog of its own, the lines below would wait
            // for that one, and the state of the first dialog could not be read in time.
            monitor.w().Esci1->trigger();
            stillAsking = dialog.isVisible();
            dialog.reject();
        });
        // The window manager's close comes in through the native window, the other row through the
        // widget, and both have to be refused. The handle is there because the window was shown
        // first.
        QVERIFY(!(fromTheWindowManager ? form.windowHandle()->close() : form.close()));
        QVERIFY(stillAsking);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(ended.count(), 0);
    }

    void confirmedExitSavesEverything() {
        MonitorFixture monitor;
        monitor.start();
        // A text that occurs nowhere else, so that the raw search of the file at the end means
        // something. The delay of 90 likewise differs from the first start's 2.
        monitor.w().WebPassword->setText(QStringLiteral("s3cret"));
        monitor.w().TrackBarRitardo->setValue(90);
        QSignalSpy ended(&monitor.form(), &TMainForm::ended);
        LogTail log;
        answerExitDialog(monitor.app.exitDialog(), "btnExit");
        QVERIFY(monitor.form().close());
        QCOMPARE(ended.count(), 1);
        const QStringList lines = log.messages();
        const int query = lines.indexOf(QStringLiteral("canCloseQuery: -1"));
        // Without this check a missing line would give -1, and mid(0) would then compare the whole
        // log. The log writes -1 for an exit that was granted and 0 for a refused one.
        QVERIFY(query >= 0);
        // The whole rest of the log is compared, so the order is fixed: the main values, then the
        // alarm group, then the exit line, with nothing in between or after.
        QCOMPARE(lines.mid(query + 1),
                 (QStringList{"Saving setting...", "o Software\\Norvane\\Ventaro", "Setting saved",
                              "Saving setting (alarm)...", "o Software\\Norvane\\Ventaro",
                              "Setting saved", "Exit"}));
        QSettings stored(DataFolders::settingsFile(), QSettings::IniFormat);
        for (const QString& name : FullSave)
            QVERIFY2(stored.contains(name), qPrintable(name));
        // A full save does not touch these switches. The icon ones are stored when clicked, and
        // nothing was clicked here, so the keys must not exist.
        for (const char* name : {"icona_temp", "icona_RH", "grafico_temp", "grafico_RH"})
            QVERIFY2(!stored.contains(QLatin1String(name)), name);
        // The pop-up switch belongs to the alarm group, saved after the main values;
        // it starts on.
        QCOMPARE(stored.value(QStringLiteral("popup")).toInt(), 1);
        QCOMPARE(stored.value(QStringLiteral("ritardo_acq")).toInt(), 90);
        // The unit is stored as a letter and not as the position in the list, which is why an
        // unknown letter is possible at all in storedValuesReachTheControls.
        QCOMPARE(stored.value(QStringLiteral("unita_misura")).toString(), QStringLiteral("C"));
        QCOMPARE(stored.value(QStringLiteral("colore_temp")).toInt(), 0x0000ff);
        // The type shows that the password is not stored as text, and the search of the raw file
        // below that it does not appear there as typed.
        QCOMPARE(stored.value(QStringLiteral("web_pass")).typeId(), QMetaType::QByteArray);
        QFile file(DataFolders::settingsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("s3cret"));
    }

    // What a first start writes at close is what the table says a value holds
    // while absent; values only set by hand are never written.
    void theTableSaysWhatAFirstStartHolds() {
        MonitorFixture monitor;
        // Taken before the start, when the file holds just what the fixture put there. Those
        // values may differ from the table's and are skipped below.
        const QStringList preset =
            QSettings(DataFolders::settingsFile(), QSettings::IniFormat).allKeys();
        monitor.start();
        answerExitDialog(monitor.app.exitDialog(), "btnExit");
        QVERIFY(monitor.form().close());
        const auto key = SettingsStore(DataFolders::settingsFile()).open();
        QVERIFY(key);
        for (const StoredValue& row : MonitorValues::All) {
            // An absent text that begins with '<' is not compared, as are the fixture's own keys.
            const QString absent = QString::fromUtf8(row.absent);
            if (preset.contains(row) || absent.startsWith(u'<'))
                continue;
            // A value may be missing without fault if no window saves it in one go, such as a
            // switch that was never clicked. One saved by the main window or the alarm dialog may
            // be missing only when the table says it is empty.
            if (!key->contains(row)) {
                const bool savedByAWindow = row.group == StoredValue::Group::MainWindow ||
                                            row.group == StoredValue::Group::AlarmDialog;
                QVERIFY2(!savedByAWindow || absent.isEmpty(), row.key);
                continue;
            }
            // Reached only for a key that is in the file, which a value set by hand must never be
            // after a plain start and exit.
            QVERIFY2(row.group != StoredValue::Group::ByHand, row.key);
            const QString stored = storedForm(*key, row);
            // For example the delay, shown as 2 on a first start, has to be both saved as 2 and
            // given as 2 in the table.
            QVERIFY2(stored == absent, qPrintable(row + QStringLiteral(": ") + stored));
        }
    }

    void theServiceManagerGetsTheSettingsOnScreen() {
        MonitorFixture monitor;
        monitor.start();
        monitor.w().TrackBarRitardo->setValue(90);
        // Switched off in the alarm dialog: on screen, not stored yet.
        monitor.app.alarmDialog().findChild<QCheckBox*>(QStringLiteral("chkPopUp"))->click();
        // Unlike the main window's own pop-up switch, which stores itself when clicked, the alarm
        // dialog's box waits for a save. This makes sure that the 0 found further down was written
        // by the button.
        QVERIFY(!storedSetting(QStringLiteral("popup")).isValid());
        LogTail log;
        QVERIFY(monitor.w().AdvBtnServizio->isEnabled());
        monitor.w().AdvBtnServizio->click();

        // The service must find what is on screen, so both groups are saved on the way. The line
        // that announces it comes before the saves.
        QCOMPARE(log.messages(), (QStringList{"Open Ventaro_Service", "Saving setting...",
                                              "o Software\\Norvane\\Ventaro", "Setting saved",
                                              "Saving setting (alarm)...",
                                              "o Software\\Norvane\\Ventaro", "Setting saved"}));
        QCOMPARE(storedSetting(QStringLiteral("ritardo_acq")).toInt(), 90);
        QCOMPARE(storedSetting(QStringLiteral("popup")).toInt(), 0);
        // One start in all, given as a list holding just the program's path, which means it gets
        // no arguments.
        QCOMPARE(monitor.shell.started,
                 QList<QStringList>{{QCoreApplication::applicationDirPath() +
                                     QStringLiteral("/service/Ventaro_Service")}});
    }

    void savedValuesComeBackAtTheNextStart() {
        {
            MonitorFixture monitor;
            monitor.start();
            monitor.w().cmdLingua->setCurrentIndex(2);
            monitor.w().TrackBarCalib->setValue(-7);
            monitor.w().WebPassword->setText(QStringLiteral("pw"));
            monitor.w().AsseOrizPerc->setChecked(true);
            // Saves directly, without the exit dialog. The inner scope then destroys the first
            // fixture, so the second can know the values only from the settings file.
            PartOf<MainSettings>(monitor.form()).SalvaImpostazioni();
        }
        MonitorFixture monitor;
        monitor.start();
        QCOMPARE(monitor.w().cmdLingua->currentIndex(), 2);
        QCOMPARE(monitor.w().TrackBarCalib->value(), -7);
        QCOMPARE(monitor.w().WebPassword->text(), QStringLiteral("pw"));
        QVERIFY(monitor.w().AsseOrizPerc->isChecked());
    }

    void endOfSessionEndsAtOnceWithoutSaving() {
        MonitorFixture monitor;
        monitor.start();
        QSignalSpy ended(&monitor.form(), &TMainForm::ended);
        LogTail log;
        // No answer to the exit dialog is queued, since none may appear: the end is announced from
        // within this call, and the close that follows is granted without a question.
        monitor.form().EndSession();
        QCOMPARE(ended.count(), 1);
        QVERIFY(monitor.form().close());
        QVERIFY(log.messages().isEmpty());
        // The delay stands for the full save: it is written whenever the main values are, so its
        // absence shows that none took place.
        QVERIFY(!storedSetting(QStringLiteral("ritardo_acq")).isValid());
    }

    // A running autosave gets its last lines in before the end; the
    // settings still are not saved.
    void endOfSessionWritesTheRunningAutosave() {
        storeSetting(QStringLiteral("AutoSaveLog"), 1);
        storeSetting(QStringLiteral("AutoSaveLog_min"), QStringLiteral("5"));
        MonitorFixture monitor;
        monitor.start();
        // The name is appended without a separator, so the data folder has to end with one.
        const QString autosave = DataFolders::commonDataDir() + QStringLiteral("AutoSave.log");
        // Removed after the start, so that the file found below can only have been written by
        // EndSession().
        QFile::remove(autosave);
        LogTail log;
        monitor.form().EndSession();
        QVERIFY(QFile::exists(autosave));
        QCOMPARE(log.messages(), QStringList{"Saving log \"" + autosave + '"'});
        QVERIFY(!storedSetting(QStringLiteral("ritardo_acq")).isValid());
    }

    void anUnwritableStoreLeavesTheProgramRunning() {
        // A folder in the place of the settings file can be neither read nor written as one.
        // mkpath also succeeds when the folder is still there from an earlier run.
        const QString blocked = QDir::current().filePath(QStringLiteral("blocked.conf"));
        QVERIFY(QDir().mkpath(blocked));
        LogTail log;
        MonitorFixture monitor(blocked);
        QVERIFY(monitor.start());
        PartOf<MainSettings>(monitor.form()).SalvaImpostazioni();
        const QStringList lines = log.messages();
        const int read = lines.indexOf(QStringLiteral("Reading setting..."));
        QVERIFY(read >= 0);
        QVERIFY(lines.indexOf(QStringLiteral("Setting read")) > read);
        // This line appears in the other cases whenever the settings are opened, so its absence
        // shows that the store really could not be. The read and the save still log their end.
        QVERIFY(!lines.contains(QStringLiteral("o Software\\Norvane\\Ventaro")));
        QCOMPARE(lines.mid(lines.size() - 2), (QStringList{"Saving setting...", "Setting saved"}));
    }

    // The manual beside the program comes first, then the one in the working
    // folder; in Spanish its own manual first in both, then the shipped one.
    void theManualIsLookedForBesideTheProgramFirst_data() {
        QTest::addColumn<bool>("reader");
        QTest::addColumn<int>("languageIndex");
        QTest::addColumn<QStringList>("inProgram");
        QTest::addColumn<QStringList>("inCurrent");
        QTest::addColumn<QString>("opened"); // "program/<name>" or "current/<name>"
        QTest::addColumn<QString>("told");   // %1: the program's folder
        const QString it = QStringLiteral("manuale.pdf");
        const QString es = QStringLiteral("manual_es.pdf");
        // A manual is in place here, so the message can only be due to the missing reader.
        QTest::newRow("no reader")
            << false << 1 << QStringList{it} << QStringList{} << QString()
            << QStringLiteral("Per aprire il manuale è necessario installare un lettore di PDF");
        QTest::newRow("program folder first")
            << true << 1 << QStringList{it} << QStringList{it} << "program/" + it << QString();
        QTest::newRow("working folder next")
            << true << 1 << QStringList{} << QStringList{it} << "current/" + it << QString();
        // A Spanish manual beside the program is passed over for other languages, and the search
        // goes on to the working folder.
        QTest::newRow("english takes no spanish")
            << true << 0 << QStringList{es} << QStringList{it} << "current/" + it << QString();
        QTest::newRow("spanish, its own")
            << true << 2 << QStringList{it, es} << QStringList{} << "program/" + es << QString();
        // Language goes before folder: the Spanish manual in the working folder wins over the
        // shipped one beside the program.
        QTest::newRow("spanish, its own anywhere first")
            << true << 2 << QStringList{it} << QStringList{es} << "current/" + es << QString();
        QTest::newRow("spanish falls back on the shipped one")
            << true << 2 << QStringList{it} << QStringList{} << "program/" + it << QString();
        QTest::newRow("none") << true << 1 << QStringList{} << QStringList{} << QString()
                              << QStringLiteral("Il file %1/manuale.pdf non esiste ancora");
        // Though the shipped manual would have done as well, the message names the Spanish one.
        QTest::newRow("none in spanish")
            << true << 2 << QStringList{} << QStringList{} << QString()
            << QStringLiteral("El archivo %1/manual_es.pdf todavia no existe");
    }

    void theManualIsLookedForBesideTheProgramFirst() {
        QFETCH(bool, reader);
        QFETCH(int, languageIndex);
        QFETCH(QStringList, inProgram);
        QFETCH(QStringList, inCurrent);
        QFETCH(QString, opened);
        QFETCH(QString, told);
        // Built before the fixture and so destroyed after it, which also removes the files when a
        // check fails and leaves the case early.
        const PlacedManuals manuals(inProgram, inCurrent);
        MonitorFixture monitor;
        monitor.start();
        if (reader)
            monitor.shell.addApplicationFor(QStringLiteral("application/pdf"));
        // Done before the log tail is created, because a switch of language writes lines of its
        // own that would upset the exact comparison below.
        monitor.w().cmdLingua->setCurrentIndex(languageIndex);
        LogTail log;
        monitor.w().AdvGlowManuale->click();
        if (!opened.isEmpty()) {
            const QString path = PlacedManuals::path(opened);
            QCOMPARE(monitor.shell.opened, QStringList{path});
            QCOMPARE(log.messages(), QStringList{QStringLiteral("open ") + path});
            QVERIFY(monitor.prompts.texts().isEmpty());
            // The rest is for rows in which nothing is opened and a message is shown instead.
            return;
        }
        QVERIFY(monitor.shell.opened.isEmpty());
        QCOMPARE(monitor.prompts.texts(),
                 QStringList{told.replace(QStringLiteral("%1"), PlacedManuals::programFolder())});
        // Without a reader the search does not begin and nothing is logged. With one, a single
        // line tells that the manual is missing.
        QCOMPARE(log.messages().size(), reader ? 1 : 0);
        if (reader)
            QVERIFY(log.messages().constFirst().startsWith(QStringLiteral("manual missing: ")));
    }

    // Only a start with "Aggiornamenti automatici" checked arms the check.
    void theUpdateCheckIsArmedAtTheStartWhenWanted_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("armed");
        QTest::newRow("checked") << 1 << true;
        QTest::newRow("unchecked") << 0 << false;
    }
    void theUpdateCheckIsArmedAtTheStartWhenWanted() {
        QFETCH(int, stored);
        QFETCH(bool, armed);
        storeSetting(QStringLiteral("AutoUpdate"), stored);
        MonitorFixture monitor;
        monitor.start();
        QCOMPARE(monitor.w().TimerAutoUpdate->isActive(), armed);
        // The interval is the same whether or not the timer runs, so it is checked in both rows.
        QCOMPARE(monitor.w().TimerAutoUpdate->interval(), 2000);
        // A change takes effect at the next start.
        monitor.w().ChkAutoUpdate->click();
        // The click flips the box, yet the timer stays as the start left it: with 1 stored it goes
        // on running after the box is cleared, with 0 it stays idle after the box is checked.
        QCOMPARE(monitor.w().TimerAutoUpdate->isActive(), armed);
    }

    void theProgramGroupOpensTheAboutBoxAndTheUpdateWizard() {
        MonitorFixture monitor;
        monitor.start();
        // The first look for devices, once the event loop runs.
        QCoreApplication::processEvents();
        LogTail log;
        QStringList shown;
        // Has to be called before each click, as the dialog blocks it. The timer fires in the
        // dialog's event loop, notes the title of the modal window and closes it so that the click
        // can return. If no dialog is up an empty title is noted, and the comparison fails.
        const auto closeWhenShown = [&shown] {
            QTimer::singleShot(0, [&shown] {
                QWidget* dialog = QApplication::activeModalWidget();
                shown.append(dialog ? dialog->windowTitle() : QString());
                if (dialog)
                    dialog->close();
            });
        };
        closeWhenShown();
        monitor.w().AdvBtnInfo->click();
        closeWhenShown();
        monitor.w().AdvBtnUpdate->click();
        QCOMPARE(shown, (QStringList{QStringLiteral("Infomazioni sul programma"),
                                     QStringLiteral("Aggiornamento del programma")}));
        // Only the update wizard leaves a line; opening the about box logs nothing.
        QCOMPARE(log.messages(), QStringList{QStringLiteral("Update wizard")});
    }

    void helpAndContacts() {
        MonitorFixture monitor;
        monitor.start();
        monitor.w().AdvBtnGuida->click();
        QCOMPARE(monitor.prompts.texts(), QStringList{"Posizionarsi col mouse sul controllo per "
                                                      "ottenere una descrizione delle funzioni"});
        monitor.w().AdvBtnEmail->click();
        monitor.w().AdvBtnWeb->click();
        // Checked before the entries are used, since at() must not be given an index beyond the
        // end. Only the start of each address is compared, so the addresses may change without
        // touching this case.
        QCOMPARE(monitor.shell.opened.size(), 2);
        QVERIFY(monitor.shell.opened.at(0).startsWith(QStringLiteral("mailto:")));
        QVERIFY(monitor.shell.opened.at(1).startsWith(QStringLiteral("https://")));
    }
};

// Supplies main() with the application object that widgets need. The moc file included after it is
// required because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(tst_TMainForm)
#include "tst_TMainForm.moc"
