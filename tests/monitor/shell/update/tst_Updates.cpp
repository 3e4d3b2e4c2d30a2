// The update wizard and the automatic check, against the maker's control
// file and download served on loopback and signed with a key made for the
// run.

#include "common/lang/GestioneLingua.h"
#include "common/lang/Languages.h"
#include "common/log/DiagnosticLog.h"
#include "monitor/shell/update/AutoUpdate.h"
#include "monitor/shell/update/TUpdateForm.h"
#include "platform/DataFolders.h"

#include "FakeClock.h"
#include "FakePrompts.h"
#include "FakeShell.h"
#include "LocalHttpServer.h"
#include "LogMessages.h"
#include "SignedUpdate.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// 17 bytes repeated 4000 times, 68000 in all.
const QByteArray Release = QByteArray("the new release, ").repeated(4000);

} // namespace

// The tests drive the wizard and the automatic check through the same local server. Its handler
// reads control_ and controlStatus_ at each request, so a test sets both first and then starts a
// check; init() puts the language, the status, the fakes and the downloaded file back before each
// test and each data row.
class tst_Updates : public QObject {
    Q_OBJECT

    FakeClock clock_;
    FakeShell shell_;
    FakePrompts prompts_;
    GestioneLingua lingua_;
    LocalHttpServer server_;
    KeyPair maker_;
    QByteArray control_;
    int controlStatus_ = 200;

    // The settings are built at each call, not when the source is made, so the address and the key
    // are those in place at that moment. The function captures this and hands out a pointer to
    // clock_, so it must not outlive the test object.
    UpdateSource source() {
        return [this] {
            UpdateChecker::Settings settings;
            settings.controlUrl = QUrl(server_.baseUrl() + QStringLiteral("update.json"));
            settings.publicKey = maker_.publicKey;
            settings.running = *ProgramVersion::parse(u"1.0.0.0");
            settings.downloadFolder = DataFolders::commonDataDir();
            settings.logPath = UpdateLogPath();
            settings.clock = &clock_;
            return settings;
        };
    }

    // Needs the key and the listening server from initTestCase(). The download's address is the
    // same whatever the version, since the handler serves only that one package.
    void offer(const QString& version) {
        control_ = SignedControlFile(
            maker_, version, server_.baseUrl() + QStringLiteral("ventaro_1.2.0.0.deb"), Release);
    }

    static QString status(const TUpdateForm& form) {
        return form.findChild<QLabel*>(QStringLiteral("lblStato"))->text();
    }
    static QPushButton* button(const TUpdateForm& form, const char* name) {
        return form.findChild<QPushButton*>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    void initTestCase() {
        // sodium_init() returns 0 the first time, 1 when the library is already set up and -1 on
        // failure, hence the comparison. It comes before any key is made.
        QVERIFY(sodium_init() >= 0);
        InitLog({QStringLiteral("[57523] "), QStringLiteral("fallback.log"), &clock_});
        maker_ = NewKeyPair();
        QVERIFY(server_.listen());
        server_.setHandler([this](const LocalHttpServer::Request& request)
                               -> std::optional<LocalHttpServer::Response> {
            if (request.path == "/update.json")
                return LocalHttpServer::Response{
                    controlStatus_, "OK", "application/json", control_, {}};
            // The package is served with 200 whatever controlStatus_ says; only the control file
            // can be made to fail.
            if (request.path == "/ventaro_1.2.0.0.deb")
                return LocalHttpServer::Response{
                    200, "OK", "application/octet-stream", Release, {}};
            return LocalHttpServer::Response{404, "Not Found", "text/plain", {}, {}};
        });
    }
    void init() {
        lingua_.setActiveLanguage(Language::Italian);
        prompts_.clear();
        shell_.opened.clear();
        controlStatus_ = 200;
        // A package left by an earlier test would make a download look done before it was.
        QFile::remove(DataFolders::commonDataDir() + QStringLiteral("ventaro_1.2.0.0.deb"));
    }

    // Newer: its notes, then the download with its progress, then the
    // verified file handed to the desktop.
    void theWizardFetchesAndOpensANewerVersion() {
        offer(QStringLiteral("1.2.0.0"));
        lingua_.setActiveLanguage(Language::English);
        TUpdateForm form(source(), shell_, lingua_, nullptr);
        form.start();
        form.show();
        // Compared without waiting: the server's answer needs the event loop, which first runs in
        // the QTRY_COMPARE below.
        QCOMPARE(status(form), QStringLiteral("Looking for updates..."));
        QTRY_COMPARE(status(form), QStringLiteral("Version 1.2.0.0 is available."));
        QCOMPARE(form.findChild<QPlainTextEdit*>()->toPlainText(),
                 QStringLiteral("Faster chart, fixed the tray icon"));
        QVERIFY(!button(form, "btnApri")->isEnabled());

        button(form, "btnScarica")->click();
        // Disabled as soon as it is clicked, so a second click cannot start another download.
        QVERIFY(!button(form, "btnScarica")->isEnabled());
        const QString saved = DataFolders::commonDataDir() + QStringLiteral("ventaro_1.2.0.0.deb");
        QTRY_VERIFY(button(form, "btnApri")->isEnabled());
        QCOMPARE(status(form), QStringLiteral("Update downloaded and verified: ") + saved);
        const QProgressBar* bar = form.findChild<QProgressBar*>();
        QCOMPARE(bar->value(), bar->maximum());
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), Release);

        button(form, "btnApri")->click();
        QCOMPARE(shell_.opened, QStringList{saved});
    }

    // A server sending more than the signed size is cut off: the wizard
    // tells of the failure, offers to try again, and the data folder holds
    // nothing of it.
    void theWizardStopsADownloadLongerThanSigned() {
        // The signature is valid but the signed size is 34000 bytes, half of the 68000 the server
        // sends. The offer is therefore accepted, and the length alone makes the download fail.
        const QByteArray payload = Payload(
            QStringLiteral("1.2.0.0"), server_.baseUrl() + QStringLiteral("ventaro_1.2.0.0.deb"),
            Release, QStringLiteral("notes"), Release.size() / 2);
        control_ = Envelope(payload, Signature(payload, maker_));
        lingua_.setActiveLanguage(Language::English);
        TUpdateForm form(source(), shell_, lingua_, nullptr);
        form.start();
        form.show();
        QTRY_VERIFY(button(form, "btnScarica")->isEnabled());
        // Listed after the check and before the download, so that any file the download leaves
        // behind, partial or under another name, shows as a difference.
        const QStringList before = QDir(DataFolders::commonDataDir()).entryList(QDir::Files);
        button(form, "btnScarica")->click();
        // Why, and the update log's full path.
        QTRY_VERIFY(status(form).startsWith(QStringLiteral("The download failed: ")));
        QVERIFY2(
            status(form).endsWith(QStringLiteral(". The details are in %1.").arg(UpdateLogPath())),
            qPrintable(status(form)));
        // The fixed words take 43 characters. Without a reason the text would be exactly 43 plus
        // the length of the log's path, so being longer proves that a reason is given.
        QVERIFY(status(form).size() >
                QStringLiteral("The download failed: . The details are in .").size() +
                    UpdateLogPath().size());
        QVERIFY(button(form, "btnScarica")->isEnabled());
        QVERIFY(!button(form, "btnApri")->isEnabled());
        QCOMPARE(QDir(DataFolders::commonDataDir()).entryList(QDir::Files), before);
    }

    void theWizardTellsWhatItFound_data() {
        QTest::addColumn<QString>("offered");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QString>("italian");
        QTest::addColumn<QString>("spanish");
        QTest::newRow("the same version")
            << "1.0" << 200 << QStringLiteral("Il programma è aggiornato.")
            << QStringLiteral("El programa está actualizado.");
        QTest::newRow("an older version")
            << "0.9.9" << 200 << QStringLiteral("Il programma è aggiornato.")
            << QStringLiteral("El programa está actualizado.");
        // The version offered is newer, so it is the 404 alone that keeps the wizard from offering
        // it.
        QTest::newRow("no control file")
            << "1.2" << 404
            << QStringLiteral("Impossibile cercare gli aggiornamenti: HTTP error 404. I dettagli "
                              "sono in %1.")
                   .arg(UpdateLogPath())
            << QStringLiteral("No se pudieron buscar actualizaciones: HTTP error 404. Los detalles "
                              "están en %1.")
                   .arg(UpdateLogPath());
    }
    // What it found stays shown, in the language switched to.
    void theWizardTellsWhatItFound() {
        QFETCH(QString, offered);
        QFETCH(int, httpStatus);
        QFETCH(QString, italian);
        QFETCH(QString, spanish);
        offer(offered);
        controlStatus_ = httpStatus;
        TUpdateForm form(source(), shell_, lingua_, nullptr);
        form.start();
        form.show();
        QTRY_COMPARE(status(form), italian);
        QVERIFY(!button(form, "btnScarica")->isEnabled());
        // No new check is started: the open form has to put the result it already holds into the
        // new language, at once, as the comparison does not wait.
        lingua_.setActiveLanguage(Language::Spanish);
        QCOMPARE(status(form), spanish);
        QCOMPARE(form.windowTitle(), QStringLiteral("Actualización del programa"));
        QVERIFY(prompts_.shown().isEmpty());
    }

    // A newer version is announced without waiting and fetched at once;
    // the next check comes a week later.
    void theAutomaticCheckAnnouncesAndFetches() {
        offer(QStringLiteral("1.2.0.0"));
        QTimer timer;
        // Any value other than a week will do; it lets the test see the check change the interval.
        timer.setInterval(2000);
        AutoUpdate updates(timer, source(), prompts_,
                           [] { return QStringLiteral("Aggiornamento Software disponibile..."); });
        // Set up before the check, so the signal cannot be missed.
        QSignalSpy fetched(&updates, &AutoUpdate::downloaded);
        // The log is shared with the other tests; its size now is the offset from which this
        // check's own messages are read.
        const qint64 logged = QFileInfo(LogFilePath()).size();
        timer.start();
        // Called directly instead of waiting for the timer. The new interval is in place when the
        // call returns, before the server has answered.
        updates.TimerAutoUpdateTimer();
        QVERIFY(timer.isActive());
        QCOMPARE(timer.interval(), AutoUpdate::WeekMs);
        QTRY_COMPARE(prompts_.shown().size(), 1);
        QCOMPARE(prompts_.shown().first().text,
                 QStringLiteral("Aggiornamento Software disponibile..."));
        QVERIFY(!prompts_.shown().first().waited);
        const QString saved = DataFolders::commonDataDir() + QStringLiteral("ventaro_1.2.0.0.deb");
        QTRY_COMPARE(fetched.size(), 1);
        QCOMPARE(fetched.first().first().toString(), saved);
        QVERIFY(QFile::exists(saved));
        QCOMPARE(LogMessages(LogFilePath(), logged),
                 (QStringList{QStringLiteral("Autoupdate check"),
                              QStringLiteral("Autoupdate NewVersionAvailable")}));
    }

    // What the automatic check fetched is offered without waiting, with
    // where it lies; running the wizard then offers it again instead of
    // fetching it a second time.
    void anAutomaticDownloadIsOfferedToOpen() {
        offer(QStringLiteral("1.2.0.0"));
        lingua_.setActiveLanguage(Language::English);
        QTimer timer;
        AutoUpdate updates(timer, source(), prompts_, [] { return QStringLiteral("unused"); });
        TUpdateForm form(source(), shell_, lingua_, nullptr);
        // The link between the two halves: the check's signal carries the saved file's path to the
        // wizard's offer(). Nothing else in this test shows the form, so its becoming visible
        // below proves that the signal arrived.
        connect(&updates, &AutoUpdate::downloaded, &form, &TUpdateForm::offer);
        updates.TimerAutoUpdateTimer();
        QTRY_VERIFY(form.isVisible());
        QVERIFY(!form.isModal());
        const QString saved = DataFolders::commonDataDir() + QStringLiteral("ventaro_1.2.0.0.deb");
        const QString offered = QStringLiteral("Update downloaded and verified: ") + saved;
        QCOMPARE(status(form), offered);
        QVERIFY(button(form, "btnApri")->isEnabled());
        QVERIFY(!button(form, "btnScarica")->isEnabled());

        // An equal count after run() shows that neither the control file nor the package was asked
        // for again.
        const qsizetype requests = server_.requests().size();
        QString shownByRun;
        // run() returns only when the form is closed, so this is queued beforehand: it fires in
        // the event loop that run() spins, notes the text shown and closes the form.
        QTimer::singleShot(0, &form, [&] {
            shownByRun = status(form);
            form.reject();
        });
        form.run();
        QCOMPARE(shownByRun, offered);
        QCOMPARE(server_.requests().size(), requests);
        // Closing the wizard does not withdraw the offer; the file can still be opened.
        button(form, "btnApri")->click();
        QCOMPARE(shell_.opened, QStringList{saved});
    }

    // A failed check bothers no one: it reaches the update log only.
    void aFailedAutomaticCheckStaysInTheLog() {
        offer(QStringLiteral("1.2.0.0"));
        controlStatus_ = 500;
        QTimer timer;
        AutoUpdate updates(timer, source(), prompts_, [] { return QStringLiteral("unused"); });
        // QFileInfo gives size 0 for a file that does not exist, so this also works before the
        // update log's first entry.
        const qint64 updateLogged = QFileInfo(UpdateLogPath()).size();
        const int requests = int(server_.requests().size());
        updates.TimerAutoUpdateTimer();
        QTRY_COMPARE(int(server_.requests().size()), requests + 1);
        // The entry marks the failure as handled. Checking for prompts any earlier could pass
        // merely because the answer had not come yet.
        QTRY_VERIFY(QFileInfo(UpdateLogPath()).size() > updateLogged);
        QVERIFY(prompts_.shown().isEmpty());
        // The test never starts the timer, so the check itself did; a failed check waits a week
        // like a successful one.
        QVERIFY(timer.isActive());
        QCOMPARE(timer.interval(), AutoUpdate::WeekMs);
    }
};

// The wizard is a widget, so this needs the full QApplication that QTEST_MAIN makes.
QTEST_MAIN(tst_Updates)
#include "tst_Updates.moc"
