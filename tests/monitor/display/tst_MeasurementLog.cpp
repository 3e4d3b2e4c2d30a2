/*
 * Drives the controls of the measurement log with clicks and key presses, then checks what reaches
 * the saved file, the dialogs, the shell and the diagnostic log. For each test init() builds a new
 * window, prompts and log, and cleanup() takes the window down again. A test usually puts readings
 * into the history behind the memo, acts through a widget or the autosave timer, and compares the
 * result byte for byte. The clock, shell, sensor state and strings outlive a single test, so
 * init() sets back the values that tests change. The diagnostic log is one file for the whole run,
 * which is why tests read just the part written since a chosen moment.
 */
#include "BuiltWindow.h"
#include "FakeClock.h"
#include "FakePrompts.h"
#include "FakeShell.h"
#include "KeptReadings.h"
#include "common/lang/GestioneLingua.h"
#include "common/lang/Languages.h"
#include "common/lang/SiLang.h"
#include "common/lang/TranslationTable.h"
#include "common/log/DiagnosticLog.h"
#include "common/settings/SettingsStore.h"
#include "monitor/display/DisplayStrings.h"
#include "monitor/display/DisplayWidgets.h"
#include "monitor/display/MeasurementLog.h"
#include "monitor/display/MeasurementMemo.h"
#include "monitor/sensor/SensorLinkState.h"
#include "platform/DataFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>

namespace {

// Compared as raw bytes, so the accented letters and the degree sign must reach the file as UTF-8,
// and each line must end in CR LF. It fits Italian with °C; rows for another language or unit
// spell out their own header.
const QByteArray ItalianHeader =
    ";LOG Temperatura/Umidità Rilevata\r\n;Data/Ora\tTemperatura (°C)\tUmidità (%)\r\n";
// Written just as the memo and the file must show them. The tests feed these strings in through
// KeepLines and expect the same text back, so 25 stays "25" and 25.1 keeps its single decimal.
const QStringList TwoLines{QStringLiteral("14/03/26 13:48:20; 25; 50"),
                           QStringLiteral("14/03/26 13:48:22; 25.1; 50.5")};
const QString ThirdLine = QStringLiteral("14/03/26 13:48:24; 25.2; 51");

// Answers like FakePrompts; also keeps what each save dialog was opened with
// and can act while a message is on screen, as a modal box lets timers do.
class TestPrompts final : public Prompts {
public:
    struct Dialog {
        QString fileName;
        QString filter;
    };

    void message(Icon icon, const QString& title, const QString& text) override {
        fake.message(icon, title, text);
        // The callback is taken out of the member before it runs. A second message raised from
        // inside it then finds nothing to call, so the callback cannot start itself again.
        if (duringMessage)
            std::exchange(duringMessage, {})();
    }
    void notice(Icon icon, const QString& title, const QString& text) override {
        fake.notice(icon, title, text);
    }
    Answer confirm(const QString& title, const QString& text, Choice choice) override {
        return fake.confirm(title, text, choice);
    }
    QString saveFileName(const QString& title, const QString& fileName,
                         const QString& filter) override {
        // Noted before the fake answers, so a cancelled dialog is recorded as well. The title is
        // not kept.
        dialogs.append({fileName, filter});
        return fake.saveFileName(title, fileName, filter);
    }
    QString openFileName(const QString& title, const QString& directory,
                         const QString& filter) override {
        return fake.openFileName(title, directory, filter);
    }
    QColor chooseColor(const QColor& current) override { return fake.chooseColor(current); }
    void printPreview(QPrinter& printer, const QString& title, const PagePainter& paint) override {
        fake.printPreview(printer, title, paint);
    }

    // Public so that tests can prepare the next file name and read the shown messages directly.
    FakePrompts fake;
    QList<Dialog> dialogs;
    // Runs once, at the next message(), after the fake has recorded that message; notice() does
    // not run it.
    std::function<void()> duringMessage;
};

// While it lives, no file of this process may grow beyond `bytes`: a write
// past it fails with EFBIG, as on a full disk, instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Ignored before the limit is lowered, so no write can meet the limit while the signal
        // still has its default action, which ends the process.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Without the old values there would be nothing to put back, so a failure here also keeps
        // the limit from being changed.
        applied_ = getrlimit(RLIMIT_FSIZE, &previous_) == 0;
        rlimit limited = previous_;
        // Just the soft limit is lowered. The hard limit stays as it was, because an unprivileged
        // process may raise its soft limit again only up to the hard one, and the destructor
        // relies on that.
        limited.rlim_cur = bytes;
        applied_ = applied_ && setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    // Undone in the reverse order: the limit is lifted first, and the signal gets its old handler
    // back when no write can exceed the lowered limit any more.
    ~FileSizeLimit() {
        if (applied_)
            setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the old limit when it died, while the original still counted on the low
    // one.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool applied() const { return applied_; }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
    bool applied_ = false;
};

// A file that cannot be opened gives the same empty array as an empty file, so a missing file
// shows up only in a comparison with content that is not empty.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed QVERIFY marks the test as failed but returns from this helper alone; the calling test
// goes on. The file is flushed and closed when `file` goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The expected text is asked of the system instead of being written out, because its wording
// differs between platforms and locales.
QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The messages the diagnostic log gained since this object was made.
class LogTail {
public:
    // Remembers the present size of the log as the starting point. If the file does not exist yet
    // the size is 0, and everything written later counts as new.
    LogTail()
        : start_(QFile(LogFilePath()).size()) {}

    QStringList messages() const {
        QFile file(LogFilePath());
        // The file is opened anew on each call, so messages() can be asked several times in one
        // test and includes what was logged in between.
        if (!file.open(QIODevice::ReadOnly) || !file.seek(start_))
            return {};
        QStringList found;
        for (const QByteArray& line : file.readAll().split('\n')) {
            // What stands up to and including the first "] " is cut off, and so is the one
            // character before the newline: "[1] Clear log\r" gives "Clear log". Pieces without
            // the mark, such as the empty one after the last newline, are skipped.
            const qsizetype tag = line.indexOf("] ");
            if (tag >= 0)
                found.append(QString::fromUtf8(line.mid(tag + 2)).chopped(1));
        }
        return found;
    }

private:
    qint64 start_;
};

} // namespace

// siLang_ and log_ are made on the form of window_ and are not deleted here. Once cleanup() has
// reset window_ they must not be used until init() sets them again.
class tst_MeasurementLog : public QObject {
    Q_OBJECT

private:
    FakeClock clock_;
    FakeShell shell_;
    SettingsStore store_;
    std::unique_ptr<TestPrompts> prompts_;
    std::unique_ptr<GestioneLingua> lingua_;
    std::unique_ptr<BuiltWindow> window_;
    DisplayWidgets w_;
    // Shared with log_: a test changes the unit here after log_ was built and expects the next
    // save to use the new one.
    SensorLinkState sensor_;
    DisplayStrings strings_;
    SiLang* siLang_ = nullptr;
    MeasurementLog* log_ = nullptr;
    std::unique_ptr<QTemporaryDir> dir_;

    QString scratch(const QString& name) const { return dir_->filePath(name); }

    // The strings are fetched again after the switch, since changing the active language alone
    // would leave strings_ with the texts looked up before. siLang_ must exist by then, so init()
    // calls this late.
    void useLanguage(int language) {
        lingua_->setActiveLanguage(language);
        strings_.UpdateStrings([this](const QString& id) { return siLang_->message(id); });
    }
    void fillMemo(const QStringList& lines) { KeepLines(*w_.History, lines); }
    // Goes through key events, so the edit filters and corrects the input as it does for a user.
    // Selecting all first makes the new text replace the old; an empty text has no key to type, so
    // Backspace deletes the selection instead.
    void typePeriod(const QString& text) {
        w_.EditAutoSaveLog->selectAll();
        if (text.isEmpty())
            QTest::keyClick(w_.EditAutoSaveLog, Qt::Key_Backspace);
        else
            QTest::keyClicks(w_.EditAutoSaveLog, text);
    }
    // The period comes first because the timer does not start with a period of zero. One minute is
    // long enough for the tests to fire the timer themselves through tick().
    void switchAutoSaveOn() {
        typePeriod(QStringLiteral("1"));
        w_.chkAutoSaveLog->click();
        QVERIFY(w_.TimerAutoSave->isActive());
    }
    // Sets off the timeout by name, because QTimer does not let outside code emit that signal. It
    // works whether or not the timer is running, and the result is false if the call could not be
    // made.
    bool tick() { return QMetaObject::invokeMethod(w_.TimerAutoSave, "timeout"); }
    // The path used while neither a custom name nor a sensor code is set. It lies outside dir_, so
    // the temporary folder does not take the file away and cleanup() has to remove it.
    QString defaultAutoSaveFile() const {
        return DataFolders::commonDataDir() + QStringLiteral("AutoSave.log");
    }

private Q_SLOTS:
    // Done once for all tests. The tag ends in "] ", the mark at which LogTail separates a message
    // from what stands before it.
    void initTestCase() {
        InitLog({QStringLiteral("[1] "), QDir::current().filePath(QStringLiteral("Ventaro.log")),
                 &clock_});
    }

    // The order matters: the widgets come from the window, the translator needs the form and
    // lingua_, and log_ needs the widgets and prompts. QtTest skips the test if a check in init()
    // fails, so no test runs with log_ half set up.
    void init() {
        prompts_ = std::make_unique<TestPrompts>();
        lingua_ = std::make_unique<GestioneLingua>();
        window_ = std::make_unique<BuiltWindow>(clock_);
        w_ = window_->display();
        auto table = TranslationTable::fromFile(QStringLiteral(":/lang/TMainForm.json"));
        QVERIFY(table);
        siLang_ = new SiLang(&window_->form, *table, lingua_.get());
        // The member lives on between tests, so a row that switched to °F would otherwise change
        // the header expected by the next one.
        sensor_ = SensorLinkState();
        sensor_.lettura.UnitaTemp = QStringLiteral("°C");
        log_ = new MeasurementLog(w_, sensor_, strings_, *prompts_, shell_, &window_->form);
        useLanguage(Language::Italian);
        shell_.opened.clear();
        // Replacing the object deletes the previous test's folder with its contents, so each test
        // starts with an empty one.
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    // The window goes first, so that nothing belonging to it can write the autosave file again
    // after its removal. prompts_ stays until the next init(), when no window refers to it any
    // more.
    void cleanup() {
        window_.reset();
        QFile::remove(defaultAutoSaveFile());
    }

    // Checks only that the buttons are enabled; the object name is printed to tell which one
    // failed.
    void theRoomAnswersItsButtons() {
        for (QWidget* button : std::initializer_list<QWidget*>{
                 w_.BtnVisualizzaLog, w_.BtnClearLog, w_.AdvBtnSalva, w_.AdvGlowButton1,
                 w_.AdvBtnVisualizzaStampa, w_.chkAutoSaveLog})
            QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
    }

    void theFileHoldsTheHeaderAndTheMemo_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("expected");

        // Shared by the language rows, because the language changes the header and leaves the
        // recorded lines alone.
        const QByteArray lines = "14/03/26 13:48:20; 25; 50\r\n14/03/26 13:48:22; 25.1; 50.5\r\n";
        QTest::newRow("Italian") << Language::Italian << QStringLiteral("°C") << TwoLines
                                 << ItalianHeader + lines;
        QTest::newRow("English") << Language::English << QStringLiteral("°C") << TwoLines
                                 << ";LOG Temperature/Humidity Detected\r\n"
                                    ";Date/Time\tTemperature (°C)\tHumidity (%)\r\n" +
                                        lines;
        QTest::newRow("Spanish") << Language::Spanish << QStringLiteral("°C") << TwoLines
                                 << ";LOG Temperatura/Humedad Detectada\r\n"
                                    ";Fecha/Hora\tTemperatura (°C)\tHumedad (%)\r\n" +
                                        lines;
        // Lines keep the unit they were recorded in; the header takes today's.
        QTest::newRow("after a switch to °F")
            << Language::Italian << QStringLiteral("°F") << TwoLines
            << ";LOG Temperatura/Umidità Rilevata\r\n"
               ";Data/Ora\tTemperatura (°F)\tUmidità (%)\r\n" +
                   lines;
        // With nothing recorded the save still writes a file, made up of the two header lines.
        QTest::newRow("empty memo")
            << Language::Italian << QStringLiteral("°C") << QStringList() << ItalianHeader;
        // A reading without humidity ends after the temperature, with no trailing separator, while
        // the header still names both columns.
        QTest::newRow("temperature-only sensor")
            << Language::Italian << QStringLiteral("°C")
            << QStringList{QStringLiteral("14/03/26 13:48:20; 25")}
            << ItalianHeader + "14/03/26 13:48:20; 25\r\n";
    }
    void theFileHoldsTheHeaderAndTheMemo() {
        QFETCH(int, language);
        QFETCH(QString, unit);
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, expected);
        useLanguage(language);
        sensor_.lettura.UnitaTemp = unit;
        fillMemo(lines);
        const QString saved = scratch(QStringLiteral("saved.txt"));
        // The target starts out as 100000 bytes, longer than any expected content. A save that
        // wrote over the beginning without replacing the file would leave a tail of x behind.
        writeFile(saved, QByteArray(100000, 'x'));
        prompts_->fake.setNextFileName(saved);
        LogTail log;

        w_.AdvBtnSalva->click();

        QCOMPARE(readFile(saved), expected);
        // Saving must not use up the memo: its lines are the same afterwards, and an empty memo
        // gives an empty text without a line end.
        QCOMPARE(w_.LogMemo->lineCount(), lines.size());
        QCOMPARE(w_.LogMemo->text(), lines.isEmpty() ? QString() : lines.join("\r\n") + "\r\n");
        QCOMPARE(log.messages(), QStringList{"Saving log \"" + saved + '"'});
        QCOMPARE(prompts_->fake.texts(), QStringList{QString()}); // the dialog, no message
    }

    void theSaveDialogsOfferTextFilesInTheActiveLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("filter");
        QTest::newRow("Italian") << Language::Italian << "File di Testo (.txt) (*.txt)";
        QTest::newRow("English") << Language::English << "Text File (.txt) (*.txt)";
        QTest::newRow("Spanish") << Language::Spanish << "Archivo de texto (.txt) (*.txt)";
    }
    // No file name is prepared, so both dialogs end without a choice, yet TestPrompts has noted
    // the filter of each. Entry 0 comes from saving the log, entry 1 from choosing the autosave
    // name.
    void theSaveDialogsOfferTextFilesInTheActiveLanguage() {
        QFETCH(int, language);
        QFETCH(QString, filter);
        useLanguage(language);
        w_.AdvBtnSalva->click();
        w_.AdvGlowButton1->click();
        QCOMPARE(prompts_->dialogs.size(), 2);
        QCOMPARE(prompts_->dialogs[0].filter, filter);
        QCOMPARE(prompts_->dialogs[1].filter, filter);
    }

    void saveAsAddsTheTextExtension_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written"); // empty: cancelled, nothing written
        QTest::newRow("no extension") << "report"
                                      << "report.txt";
        QTest::newRow("its own extension") << "report.csv"
                                           << "report.csv";
        QTest::newRow("cancelled") << QString() << QString();
    }
    void saveAsAddsTheTextExtension() {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        fillMemo(TwoLines);
        // An empty name has to stay empty to count as cancelled; scratch() would turn it into the
        // path of the folder itself.
        prompts_->fake.setNextFileName(chosen.isEmpty() ? chosen : scratch(chosen));
        LogTail log;
        w_.AdvBtnSalva->click();
        // Listing the folder proves two things at once: the file has the expected name, and no
        // second file was left under the name as typed.
        const QStringList files = QDir(dir_->path()).entryList(QDir::Files);
        QCOMPARE(files, written.isEmpty() ? QStringList() : QStringList{written});
        QCOMPARE(log.messages().size(), written.isEmpty() ? 0 : 1);
    }

    // Choosing a name gives "chosen" its .txt ending and stores it, but creates no file. The
    // dialog opens with the name in force, and a cancelled one leaves the earlier choice alone.
    void theChosenAutosaveNameIsKeptOnlyInMemory() {
        const QString first = scratch(QStringLiteral("first.log"));
        log_->setCustomAutosaveFileName(first);
        prompts_->fake.setNextFileName(scratch(QStringLiteral("chosen")));
        w_.AdvGlowButton1->click();
        QCOMPARE(prompts_->dialogs.last().fileName, first);
        QCOMPARE(log_->customAutosaveFileName(), scratch(QStringLiteral("chosen.txt")));
        QVERIFY(QDir(dir_->path()).isEmpty());

        w_.AdvGlowButton1->click(); // cancelled
        QCOMPARE(log_->customAutosaveFileName(), scratch(QStringLiteral("chosen.txt")));
    }

    void visualizzaOpensTheAutosaveFile_data() {
        QTest::addColumn<QString>("custom"); // in the scratch folder
        QTest::addColumn<QString>("sensorCode");
        QTest::addColumn<QString>("opened"); // in the data folder; empty for the custom file
        QTest::newRow("no sensor code") << QString() << QString() << "AutoSave.log";
        QTest::newRow("sensor code") << QString() << "AB3CD"
                                     << "AutoSaveAB3CD.log";
        // Both a custom name and a sensor code are set here, and the custom name wins.
        QTest::newRow("custom name") << "room.txt"
                                     << "AB3CD" << QString();
    }
    void visualizzaOpensTheAutosaveFile() {
        QFETCH(QString, custom);
        QFETCH(QString, sensorCode);
        QFETCH(QString, opened);
        const QString path =
            custom.isEmpty() ? DataFolders::commonDataDir() + opened : scratch(custom);
        log_->setCustomAutosaveFileName(custom.isEmpty() ? custom : path);
        log_->setSensorCode(sensorCode);
        // The data folder is not a temporary one, so a file left there earlier would spoil the
        // check for the missing file.
        QFile::remove(path);
        LogTail log;
        w_.AdvBtnVisualizzaStampa->click();
        QVERIFY(shell_.opened.isEmpty());
        QCOMPARE(log.messages(), QStringList{"autosave missing: " + path});
        QCOMPARE(prompts_->fake.texts(),
                 QStringList{QStringLiteral("Il file %1 non esiste ancora").arg(path)});
        // The hint about the missing file must not hold the program up, unlike a message that
        // waits for an answer.
        QVERIFY(!prompts_->fake.shown().at(0).waited);

        writeFile(path, "kept");
        w_.AdvBtnVisualizzaStampa->click();
        // Removed before the comparisons, because a failed QCOMPARE returns at once and would
        // leave the file behind; cleanup() deletes only the default name without a sensor code.
        QFile::remove(path);
        QCOMPARE(shell_.opened, QStringList{path});
        QCOMPARE(log.messages().last(), "open autosave: " + path);
        QCOMPARE(prompts_->fake.shown().size(), 1);
    }

    // The interval is the period in minutes times 60000: 61 gives 3660000 ms and the label "[ 1h
    // 1m ]". More than 1440 minutes is cut to one day, 86400000 ms. A part of the label that is
    // zero is left out but its space stays, so 60 shows "[ 1h  ]" and 0 shows "[  ]".
    void thePeriodEditKeepsItsRules_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("interval");
        QTest::newRow("2000") << "2000"
                              << "1440"
                              << "[ 24h  ]" << 86400000;
        QTest::newRow("deleted") << QString() << "0"
                                 << "[  ]" << 0;
        QTest::newRow("1") << "1"
                           << "1"
                           << "[ 1m ]" << 60000;
        QTest::newRow("60") << "60"
                            << "60"
                            << "[ 1h  ]" << 3600000;
        QTest::newRow("61") << "61"
                            << "61"
                            << "[ 1h 1m ]" << 3660000;
        QTest::newRow("64") << "64"
                            << "64"
                            << "[ 1h 4m ]" << 3840000;
        QTest::newRow("90") << "90"
                            << "90"
                            << "[ 1h 30m ]" << 5400000;
        QTest::newRow("119") << "119"
                             << "119"
                             << "[ 1h 59m ]" << 7140000;
        QTest::newRow("1440") << "1440"
                              << "1440"
                              << "[ 24h  ]" << 86400000;
        QTest::newRow("letters filtered") << "4x5-"
                                          << "45"
                                          << "[ 45m ]" << 2700000;
        QTest::newRow("beyond an int") << "99999999999"
                                       << "1440"
                                       << "[ 24h  ]" << 86400000;
    }
    void thePeriodEditKeepsItsRules() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, label);
        QFETCH(int, interval);
        LogTail log;
        typePeriod(typed);
        QCOMPARE(w_.EditAutoSaveLog->text(), shown);
        // After a correction the cursor must stand behind the last digit, or the next key typed
        // would land inside the number.
        QCOMPARE(w_.EditAutoSaveLog->cursorPosition(), int(shown.size()));
        QCOMPARE(w_.LblAutoSaveTime->text(), label);
        QCOMPARE(w_.TimerAutoSave->interval(), interval);
        // The text is typed key by key and may be logged on the way, so just the last message is
        // compared.
        QCOMPARE(log.messages().last(), "AutoSave time " + shown);
    }

    void aStoredPeriodThatIsNoNumberCountsAsNone() {
        // setText() does not pass through the key filter, so the letter arrives in the edit. The
        // whole text then counts as 0; the leading 12 is not used.
        w_.EditAutoSaveLog->setText(QStringLiteral("12a"));
        QCOMPARE(w_.EditAutoSaveLog->text(), QStringLiteral("0"));
        QCOMPARE(w_.LblAutoSaveTime->text(), QStringLiteral("[  ]"));
    }

    // A QTimer with interval 0 fires on each pass of the event loop, so the switch must not start
    // it; processEvents() gives such a timer its chance to show up. Typing 5 while the switch is
    // on then starts the timer without another click. In the log, -1 stands for on and 0 for off.
    void theSwitchRunsTheTimerButAPeriodOfZeroNeverFires() {
        LogTail log;
        typePeriod(QString());
        w_.chkAutoSaveLog->click();
        QVERIFY(!w_.TimerAutoSave->isActive());
        QCoreApplication::processEvents();
        QVERIFY(!QFile::exists(defaultAutoSaveFile()));

        typePeriod(QStringLiteral("5"));
        QVERIFY(w_.TimerAutoSave->isActive());
        QCOMPARE(w_.TimerAutoSave->interval(), 300000);

        w_.chkAutoSaveLog->click();
        QVERIFY(!w_.TimerAutoSave->isActive());
        QCOMPARE(log.messages(),
                 (QStringList{"AutoSave time 0", "AutoSave -1", "AutoSave time 5", "AutoSave 0"}));
    }

    // The settings read sets the values without their click actions, then
    // runs the period and switch actions once.
    void runActionsAppliesTheStoredValues() {
        // setChecked() changes the box without emitting clicked, so the timer stays still until
        // runActions().
        w_.chkAutoSaveLog->setChecked(true);
        w_.EditAutoSaveLog->setText(QStringLiteral("90"));
        QVERIFY(!w_.TimerAutoSave->isActive());
        LogTail log;
        log_->runActions();
        QVERIFY(w_.TimerAutoSave->isActive());
        QCOMPARE(w_.TimerAutoSave->interval(), 5400000);
        QCOMPARE(w_.LblAutoSaveTime->text(), QStringLiteral("[ 1h 30m ]"));
        // The period is applied before the switch, and each action leaves exactly one message.
        QCOMPARE(log.messages(), (QStringList{"AutoSave time 90", "AutoSave -1"}));
    }

    // Each tick rewrites the whole file from the memo and does not append: after the clear, the
    // two earlier lines are gone from the file as well.
    void everyTickMirrorsTheMemo() {
        switchAutoSaveOn();
        fillMemo(TwoLines);
        QVERIFY(tick());
        QCOMPARE(readFile(defaultAutoSaveFile()),
                 ItalianHeader + TwoLines.join("\r\n").toUtf8() + "\r\n");

        w_.LogMemo->clear();
        fillMemo({QStringLiteral("14/03/26 14:00:00; 26; 51")});
        LogTail log;
        QVERIFY(tick());
        QCOMPARE(readFile(defaultAutoSaveFile()), ItalianHeader + "14/03/26 14:00:00; 26; 51\r\n");
        QCOMPARE(log.messages(), QStringList{"Saving log \"" + defaultAutoSaveFile() + '"'});
    }

    // Told to end, the program writes what the memo gained since the last
    // tick, and only while autosave runs.
    void theEndWritesWhatTheTickHasNotYet_data() {
        QTest::addColumn<bool>("autoSaveOn");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("autosave on") << true
                                     << ItalianHeader + TwoLines.join("\r\n").toUtf8() + "\r\n" +
                                            ThirdLine.toUtf8() + "\r\n";
        QTest::newRow("autosave off")
            << false << ItalianHeader + TwoLines.first().toUtf8() + "\r\n";
    }
    void theEndWritesWhatTheTickHasNotYet() {
        QFETCH(bool, autoSaveOn);
        QFETCH(QByteArray, file);
        switchAutoSaveOn();
        fillMemo({TwoLines.first()});
        QVERIFY(tick());
        // Switched off only after the first tick, so the file already holds one line.
        // saveBeforeEnd() must then leave it at that, although the memo has gained two more.
        if (!autoSaveOn)
            w_.chkAutoSaveLog->click();
        fillMemo({TwoLines.last(), ThirdLine});
        log_->saveBeforeEnd();
        QCOMPARE(readFile(defaultAutoSaveFile()), file);
        QCOMPARE(prompts_->fake.shown().size(), 0);
    }

    // On the way out a failed save is written to the diagnostic log and shows no message box,
    // since a box waiting for an answer would hold up the end of the program.
    void theEndWaitsForNoOneOnAnUnwritableFile() {
        const QString path = scratch(QStringLiteral("missing/AutoSave.log"));
        log_->setCustomAutosaveFileName(path);
        switchAutoSaveOn();
        fillMemo(TwoLines);
        LogTail log;
        log_->saveBeforeEnd();
        QCOMPARE(prompts_->fake.shown().size(), 0);
        QCOMPARE(log.messages().size(), 1);
        QVERIFY(log.messages().first().startsWith("Cannot save the log to \"" + path + '"'));
    }

    void showHideAndClear() {
        fillMemo(TwoLines);
        w_.BtnVisualizzaLog->click();
        // isHidden() reports an explicit hide, so the check does not depend on whether the window
        // itself is on screen.
        QVERIFY(w_.LogMemo->isHidden());
        w_.BtnVisualizzaLog->click();
        QVERIFY(!w_.LogMemo->isHidden());

        LogTail log;
        w_.BtnClearLog->click();
        QCOMPARE(w_.LogMemo->lineCount(), 0);
        QCOMPARE(log.messages(), QStringList{QStringLiteral("Clear log")});
    }

    void anUnwritablePathIsReportedAndChangesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder") << "missing/AutoSave.log" << systemReason(ENOENT);
        QTest::newRow("through a file") << "plain.txt/AutoSave.log" << systemReason(ENOTDIR);
        QTest::newRow("a folder") << "folder"
                                  << "directory";
        QTest::newRow("no rights") << "locked/AutoSave.log" << systemReason(EACCES);
    }
    void anUnwritablePathIsReportedAndChangesNothing() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // Permissions do not stop root, so the expected EACCES would not come.
        if (name.startsWith("locked") && geteuid() == 0)
            QSKIP("root writes into any folder");
        writeFile(scratch(QStringLiteral("plain.txt")), "kept");
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("folder")));
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("locked")));
        // The owner may read and enter the folder but not write to it, so creating a file there
        // fails with EACCES.
        QVERIFY(QFile::setPermissions(scratch(QStringLiteral("locked")),
                                      QFile::ReadOwner | QFile::ExeOwner));
        const QString path = scratch(name);
        log_->setCustomAutosaveFileName(path);
        switchAutoSaveOn();
        fillMemo(TwoLines);
        LogTail log;

        QVERIFY(tick());

        QCOMPARE(prompts_->fake.shown().size(), 1);
        const QString text = prompts_->fake.shown().first().text;
        QVERIFY2(text.contains('"' + path + '"') && text.contains(reason), qPrintable(text));
        // The user and the diagnostic log get the same text, and no "Saving log" line appears
        // beside it.
        QCOMPARE(log.messages(), QStringList{text});
        QCOMPARE(w_.LogMemo->text(), TwoLines.join("\r\n") + "\r\n");
        QVERIFY(w_.TimerAutoSave->isActive());
        QCOMPARE(readFile(scratch(QStringLiteral("plain.txt"))), QByteArray("kept"));
        // A save that prepares its data in another file first must not leave that file behind in
        // the folder.
        QCOMPARE(QDir(scratch(QStringLiteral("folder")))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // The first failure leaves autosave running. Once the folder exists the next tick writes the
    // full file, and the count of shown messages stays at 1.
    void theNextTickTriesAgain() {
        const QString path = scratch(QStringLiteral("later/AutoSave.log"));
        log_->setCustomAutosaveFileName(path);
        switchAutoSaveOn();
        fillMemo(TwoLines);
        QVERIFY(tick());
        QCOMPARE(prompts_->fake.shown().size(), 1);

        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("later")));
        QVERIFY(tick());
        QCOMPARE(prompts_->fake.shown().size(), 1);
        QCOMPARE(readFile(path), ItalianHeader + TwoLines.join("\r\n").toUtf8() + "\r\n");
    }

    // A modal message box lets the timer tick on behind it.
    void failingTicksBehindAnOpenMessageAreOnlyLogged() {
        log_->setCustomAutosaveFileName(scratch(QStringLiteral("missing/AutoSave.log")));
        switchAutoSaveOn();
        // The second tick runs while the first message is still open. It fails too, but must not
        // put a second box on top: one message shown, two failures logged.
        prompts_->duringMessage = [this] { QVERIFY(tick()); };
        LogTail log;
        QVERIFY(tick());
        QCOMPARE(prompts_->fake.shown().size(), 1);
        QCOMPARE(log.messages().filter(QStringLiteral("Cannot save")).size(), 2);
    }

    // Larger than the file's write buffer the failure shows in a write; within
    // it, only when the buffer is flushed at the end.
    void aSaveThatFailsBeforeTheRenameLeavesThePreviousFileWhole_data() {
        // Each added line takes 29 characters plus CR LF, 31 bytes. So 20000 lines make about
        // 620000 bytes against a limit of 262144, and 100 lines make 3100 against 1024: both rows
        // exceed their limit.
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("limit");
        QTest::newRow("beyond the write buffer") << 20000 << 256 * 1024;
        QTest::newRow("within the write buffer") << 100 << 1024;
    }

    void aSaveThatFailsBeforeTheRenameLeavesThePreviousFileWhole() {
        QFETCH(int, lines);
        QFETCH(int, limit);
        const QString path = scratch(QStringLiteral("AutoSave.log"));
        fillMemo(TwoLines);
        QVERIFY(log_->SalvaLog(path));
        // The earlier save has to succeed, as its bytes are what must survive the failing one.
        const QByteArray previous = readFile(path);
        for (int i = 0; i < lines; ++i)
            KeepLines(*w_.History, {QStringLiteral("14/03/26 13:48:24; 25.2; 50.6")});
        {
            // The block ends the limit before the checks below, so that it cannot hit later output
            // of the test. The destructor lifts it as well when a check inside the block fails and
            // returns early.
            FileSizeLimit sizeLimit(static_cast<rlim_t>(limit));
            QVERIFY(sizeLimit.applied());
            QVERIFY(!log_->SalvaLog(path));
        }
        QCOMPARE(readFile(path), previous);
        // Hidden files are listed too, so a leftover temporary file would be noticed under either
        // kind of name.
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("AutoSave.log")});
        QCOMPARE(prompts_->fake.shown().size(), 1);
        const QString text = prompts_->fake.shown().first().text;
        // The cause has to reach the user in both rows, even where it turns up only when the
        // buffer is flushed.
        QVERIFY2(text.contains(path) && text.contains(systemReason(EFBIG)), qPrintable(text));
    }
};

QTEST_MAIN(tst_MeasurementLog)
#include "tst_MeasurementLog.moc"
