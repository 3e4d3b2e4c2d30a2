// The page "Web && App" in the real window, against the reference cloud
// server on loopback: login, sensor code, uploads and push requests.

#include "LogMessages.h"
#include "MonitorFixture.h"
#include "ReferenceServer.h"
#include "WindowPart.h"
#include "monitor/cloud/CloudLink.h"
#include "monitor/sensor/SensorLinkState.h"
#include "monitor/sensor/simulator/ScenarioParser.h"
#include "monitor/sensor/simulator/SimulatedHidBackend.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <cmath>

namespace {

// The ampersand, equals sign, plus and blank all have a meaning in a query string, so a login with
// this password succeeds only if it was escaped properly.
const QString Password = QStringLiteral("s3gr&to=+ x");
const QString Login = QStringLiteral("/api/v1/user.php");
const QString Put = QStringLiteral("/api/v1/put.php");
const QString Push = QStringLiteral("/api/v1/send_push.php");
// Not Qt::green, which is 0, 255, 0; the lamps are compared by exact colour.
const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);

// The scenario has a device line and no readings, so what the tests see comes from read(). Gives
// null if the scenario does not parse.
std::unique_ptr<SimulatedHidBackend> QuietSensor() {
    QString error;
    auto parsed = ParseScenario(QStringLiteral("device product=\"Pellago RH\" pace=86400000\n"),
                                QStringLiteral("cloud"), QDir::current(), &error);
    return parsed ? std::make_unique<SimulatedHidBackend>(std::move(*parsed)) : nullptr;
}

// Keeps the order of the keys; a key the request lacks gives an empty string in its place, so the
// list's length is that of the keys.
QStringList Values(const ReferenceServer::Request& request, const QStringList& keys) {
    QStringList values;
    for (const QString& key : keys)
        values << request.query.value(key).toString();
    return values;
}

} // namespace

// Each test starts a reference server, often told to misbehave by fault words such as
// "login=reject", then a monitor with a stored account that logs in by itself. From there the
// tests act as a user would, with keys and clicks, and watch three sides: the widgets, the log
// lines and the requests the server recorded. Network answers arrive through the event loop, so
// whatever depends on one is waited for, while effects of a click are checked at once.
class tst_CloudPage : public QObject {
    Q_OBJECT

    std::unique_ptr<ReferenceServer> server_;
    // Lent to the monitor as a raw pointer, so it is created before the monitor and destroyed
    // after it.
    std::unique_ptr<SimulatedHidBackend> hid_;
    std::unique_ptr<MonitorFixture> monitor_;

    // This and cloud() look into the running monitor, so they may be used only after
    // startMonitor().
    const MainWidgets& w() { return monitor_->w(); }
    CloudLink& cloud() { return PartOf<CloudLink>(monitor_->form()); }

    // A monitor whose stored account points at `base`; it logs in at start.
    void startMonitor(const QString& base, const QString& password = Password,
                      const QString& user = QStringLiteral("anna")) {
        // The settings have to be complete before the fixture is built, because the login at start
        // uses them. Clearing first removes what the previous test stored.
        clearSettings();
        storeSetting(QStringLiteral("web_server"), base);
        storeSetting(QStringLiteral("web_user"), user);
        storeSetting(QStringLiteral("web_pass"), password);
        hid_ = QuietSensor();
        monitor_ = std::make_unique<MonitorFixture>(hid_.get());
        monitor_->start();
    }
    // Uses the server's default user, which the tests know as "anna". A test that needs another
    // user starts the server itself.
    bool startServer(const QStringList& faults = {}) {
        server_ = std::make_unique<ReferenceServer>();
        return server_->start(Password, faults);
    }
    // Builds the sensor's report: each value in hundredths, high byte first. 36.2 becomes 3620,
    // sent as 14 and 36; -3 becomes -300, sent as 254 and 212, its two's complement. The device
    // must be connected already.
    void read(double temperature, double humidity = 50) {
        // Rounded, not cut off, because the product can fall just short of the whole number and
        // lose a hundredth.
        const int t = int(std::lround(temperature * 100));
        const int u = int(std::lround(humidity * 100));
        const QList<quint8> report{
            quint8(t >> 8), quint8(t & 0xFF), 0, quint8(u >> 8), quint8(u & 0xFF), 0, 2, 0};
        // A second of fake time passes before each reading, so no two of them share a moment.
        monitor_->clock.advance(1000);
        monitor_->form().HidCtlDeviceData(monitor_->form().sensorLink().DispositivoCorrente, 0,
                                          report.constData(), quint16(report.size()));
    }
    // The check of a code goes to the same path as the readings; the "check" key in the query
    // tells them apart.
    QList<ReferenceServer::Request> uploads() {
        QList<ReferenceServer::Request> found;
        for (const auto& request : server_->requestsTo(Put)) {
            if (!request.query.contains(QStringLiteral("check")))
                found.append(request);
        }
        return found;
    }
    // Where a keyboard's keys go: the focus widget, once the code box has
    // the focus.
    QWidget* focusOnCodeBox() {
        QWidget* window = w().CodiceSens->window();
        // Keyboard focus exists only in an active window, so the window is shown and activated
        // first. If it does not become active in time the result is null.
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return nullptr;
        // The box can take the focus only while its page is the visible one.
        w().AdvToolBarPager1->setCurrentWidget(w().AdvPageWeb);
        w().CodiceSens->setFocus();
        return QApplication::focusWidget();
    }
    void typeCode(const QString& keys) {
        QWidget* focus = focusOnCodeBox();
        // In a helper this ends the helper alone: the failure is recorded, but the calling test
        // goes on.
        QVERIFY(focus);
        // Selecting everything and pressing Backspace empties the box through the keyboard, so the
        // keys always start from an empty code.
        w().CodiceSens->lineEdit()->selectAll();
        QTest::keyClick(focus, Qt::Key_Backspace);
        QTest::keyClicks(focus, keys);
    }
    // What the user was told of a server out of reach or talking nonsense.
    QStringList serverFailuresTold() const {
        // Both failure texts contain "server cloud", while the box for a wrong user or password
        // does not. Prompts the program waited on are left out as well.
        QStringList told;
        for (const FakePrompts::Shown& shown : monitor_->prompts.shown()) {
            if (shown.text.contains(QStringLiteral("server cloud")) && !shown.waited)
                told << shown.text;
        }
        return told;
    }
    // On the box itself: in a shown window a box is wider than its label.
    static void tick(QCheckBox* box) {
        // Half the height in from the left lands on the square and its label: a box 20 high is
        // clicked at (10, 10). The default click in the middle could fall beside the label and do
        // nothing.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
    }
    QStringList listedCodes() {
        QStringList codes;
        for (int i = 0; i < w().CodiceSens->count(); ++i)
            codes << w().CodiceSens->itemText(i);
        return codes;
    }
    // Logged in at start, the code typed and confirmed, sending switched on.
    void associate() {
        // Needs a server that accepts the login and the code. The order is forced by the page: the
        // code can be confirmed once logged in, and sending can be ticked once the code is
        // confirmed.
        QTRY_VERIFY_WITH_TIMEOUT(cloud().LoginValido(), 30000);
        typeCode(QStringLiteral("vnt42"));
        w().btnVerifica->click();
        QTRY_VERIFY_WITH_TIMEOUT(cloud().SensoreAssociato(), 30000);
        // A click toggles, so this counts on the box being unticked after a start with cleared
        // settings; the next line confirms it.
        tick(w().chkSendWeb);
        QVERIFY(w().chkSendWeb->isChecked());
    }

private Q_SLOTS:
    void cleanup() {
        // The monitor goes first because it uses both others: the backend through a raw pointer,
        // the server through requests that may still be running.
        monitor_.reset();
        hid_.reset();
        server_.reset();
    }

    // What a newcomer does: the account logs in at start, a code from its
    // list is confirmed, and every reading reaches the server.
    void loggedInAssociatedAndReadingsArrive() {
        QVERIFY(startServer());
        // Started before the monitor, so that the first lines of the login are caught.
        LogTail log;
        startMonitor(server_->base());
        // Checked right after the start, before the test waits for the server's answer, while the
        // login is still outstanding.
        QVERIFY(!w().ProgressBarLogin->isHidden());
        QVERIFY(w().TimerProgressBarLogin->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(cloud().LoginValido(), 30000);
        QCOMPARE(w().btnLogin->text(), QStringLiteral("Logout"));
        QVERIFY(!w().WebUsername->isEnabled());
        QVERIFY(!w().WebPassword->isEnabled());
        QCOMPARE(w().shStatoLogin->color(), Green);
        QVERIFY(!w().TimerProgressBarLogin->isActive());
        QVERIFY(w().ProgressBarLogin->isHidden());
        QCOMPARE(listedCodes(), (QStringList{"VNT42", "LAB23"}));
        // The login fills the list but selects nothing, and an empty code leaves nothing to
        // confirm.
        QCOMPARE(w().CodiceSens->currentText(), QString());
        QVERIFY(!w().btnVerifica->isEnabled());
        // Keeps the lines of the login and of the code box, so other things logged at start do not
        // disturb the exact comparison.
        const QStringList cloudLines = log.messages().filter(
            QRegularExpression(QStringLiteral("^(Login|login|Logout|CodiceSens|Send to)")));
        QCOMPARE(cloudLines, (QStringList{"Login...", "login OK", "CodiceSensChange",
                                          "Send to server disabled"}));

        typeCode(QStringLiteral("vnt42"));
        QCOMPARE(w().CodiceSens->currentText(), QStringLiteral("VNT42"));
        QVERIFY(w().btnVerifica->isEnabled());
        // The autosave file is named after the code.
        w().AdvBtnVisualizzaStampa->click();
        QVERIFY(log.messages().last().endsWith(QStringLiteral("/AutoSaveVNT42.log")));
        w().btnVerifica->click();
        QTRY_VERIFY_WITH_TIMEOUT(cloud().SensoreAssociato(), 30000);
        QCOMPARE(w().shStatoSens->color(), Green);
        // Sending is enabled before the outcome of the check is logged; the two lines must be the
        // last and in this order.
        QCOMPARE(log.messages().mid(log.messages().size() - 2),
                 (QStringList{"Send to server enabled", "check OK"}));
        QVERIFY(w().chkSendWeb->isEnabled());
        // The push box depends on sending: it stays disabled after the check and is enabled by
        // ticking the box above it.
        QVERIFY(!w().chkAbilitaPush->isEnabled());
        tick(w().chkSendWeb);
        QVERIFY(w().chkAbilitaPush->isEnabled());

        QTRY_VERIFY(monitor_->form().sensorLink().DispositivoCorrente);
        // Covers a negative value and rounding to one decimal: 21.04 is uploaded as 21.0, like the
        // first reading.
        for (const double t : {21.0, -3.0, 21.04})
            read(t);
        QTRY_COMPARE_WITH_TIMEOUT(uploads().size(), 3, 30000);
        // Overlapping requests may reach the server in any order.
        QStringList sent;
        for (const auto& upload : uploads())
            sent << Values(upload, {"user", "sens", "t", "u", "tlmax", "tlmin"}).join(u' ');
        // As text the minus sign sorts before the digits, so the upload of -3.0 comes first.
        sent.sort();
        QCOMPARE(sent, (QStringList{"anna VNT42 -3.0 50.0 35 10", "anna VNT42 21.0 50.0 35 10",
                                    "anna VNT42 21.0 50.0 35 10"}));
    }

    void loginOutcomes_data() {
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("boxShown");
        QTest::addColumn<QString>("told");
        // The lines that end every failed login, and below those of a successful one. Both empty
        // the confirmation state, hence the same last two lines.
        const QStringList loggedOut{"Logout", "CodiceSensChange", "Send to server disabled"};
        const QStringList loggedIn{"login OK", "CodiceSensChange", "Send to server disabled"};
        const QString nonsense = QStringLiteral("Il server cloud ha dato una risposta non valida");
        QTest::newRow("user_ok as text")
            << QStringList{"login=string"} << true << QStringList{"VNT42", "LAB23"} << loggedIn
            << false << QString();
        QTest::newRow("no codes") << QStringList{"login=empty"} << true << QStringList{} << loggedIn
                                  << false << QString();
        // Wrong credentials are told in a box and are no server failure, so the last column stays
        // empty. In the rows after this one it is the other way round.
        QTest::newRow("rejected") << QStringList{"login=reject"} << false << QStringList{}
                                  << QStringList{"login invalid user"} + loggedOut << true
                                  << QString();
        // Logged in before the list is read, and out again.
        QTest::newRow("no code list") << QStringList{"login=nolist"} << false << QStringList{}
                                      << QStringList{"login OK", "login exp"} + loggedOut << false
                                      << nonsense + " (HTTP 200)";
        QTest::newRow("not JSON") << QStringList{"login=malformed"} << false << QStringList{}
                                  << QStringList{"login exp"} + loggedOut << false
                                  << nonsense + " (HTTP 200)";
        QTest::newRow("server error")
            << QStringList{"login=error"} << false << QStringList{}
            << QStringList{"login exp"} + loggedOut << false << nonsense + " (HTTP 500)";
    }

    void loginOutcomes() {
        QFETCH(QStringList, faults);
        QFETCH(bool, loggedIn);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, lines);
        QFETCH(bool, boxShown);
        QFETCH(QString, told);
        QVERIFY(startServer(faults));
        LogTail log;
        startMonitor(server_->base());
        // The page's lines after the login started, whatever else is logged.
        const auto afterLogin = [&log] {
            // Without a "Login..." line the index is -1 and the whole log is taken, which then
            // does not match.
            const QStringList all = log.messages();
            return all.mid(all.lastIndexOf(QStringLiteral("Login...")) + 1)
                .filter(QRegularExpression(QStringLiteral("^(login|Logout|CodiceSens|Send to)")));
        };
        // The whole list is compared on each try, so a missing, extra or misplaced line keeps it
        // from passing.
        QTRY_COMPARE_WITH_TIMEOUT(afterLogin(), lines, 30000);
        QVERIFY(w().ProgressBarLogin->isHidden());
        QCOMPARE(cloud().LoginValido(), loggedIn);
        QCOMPARE(w().btnLogin->text(),
                 loggedIn ? QStringLiteral("Logout") : QStringLiteral("Login"));
        QCOMPARE(w().shStatoLogin->color(), loggedIn ? Green : Red);
        QCOMPARE(listedCodes(), codes);
        QCOMPARE(
            monitor_->prompts.texts().contains(QStringLiteral("Nome utente o password non validi")),
            boxShown);
        // Exactly one message when something is told, so a failure reported twice is caught too.
        QCOMPARE(serverFailuresTold(), told.isEmpty() ? QStringList() : QStringList{told});
    }

    // A server that takes the request and never answers: the bar cycles
    // while the login is outstanding, and the request gives up after 30 s.
    void aSilentServerTimesOut() {
        QVERIFY(startServer({QStringLiteral("login=silent")}));
        LogTail log;
        startMonitor(server_->base());
        QSignalSpy steps(w().ProgressBarLogin, &QProgressBar::valueChanged);
        // The bar runs through the ten values 0 to 9. Wherever the spy starts, a 9 is among the
        // first ten steps, and twelve steps are sure to hold the one after it.
        QTRY_VERIFY_WITH_TIMEOUT(steps.size() >= 12, 5000);
        QList<int> values;
        for (const QList<QVariant>& step : steps)
            values << step.at(0).toInt();
        const qsizetype top = values.indexOf(9);
        QVERIFY2(top >= 0 && top + 1 < values.size(), qPrintable(QDebug::toString(values)));
        // After the top the bar starts over at 0 instead of stopping.
        QCOMPARE(values.at(top + 1), 0);
        QVERIFY(!w().ProgressBarLogin->isHidden());
        // The bar has been seen cycling while the request was still open, not after it had failed.
        QVERIFY(!log.messages().contains(QStringLiteral("login exp")));

        // This wait passes in real time, not on the fake clock: the limit leaves 15 s beyond the
        // 30 s of the request.
        QTRY_VERIFY_WITH_TIMEOUT(log.messages().contains(QStringLiteral("login exp")), 45000);
        QVERIFY(w().ProgressBarLogin->isHidden());
        QVERIFY(!w().TimerProgressBarLogin->isActive());
        QVERIFY(!cloud().LoginValido());
    }

    // Keys typed into the focused code box, '\b' standing for Backspace.
    void typedCodes_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letters upper-cased") << "vnt42"
                                             << "VNT42";
        QTest::newRow("no code's symbols refused") << "a0b1i-o c"
                                                   << "ABC";
        QTest::newRow("a sixth refused") << "vnt42x"
                                         << "VNT42";
        // With five characters the box is full, yet Backspace must still work: VNT42 becomes VNT4,
        // and the x then fits.
        QTest::newRow("backspace always") << "vnt42\bx"
                                          << "VNT4X";
    }

    void typedCodes() {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QVERIFY(startServer());
        startMonitor(server_->base());
        typeCode(keys);
        QCOMPARE(w().CodiceSens->currentText(), shown);
    }

    // The list is the last login's: Enter in the box adds nothing to it.
    void enterKeepsTheList() {
        QVERIFY(startServer());
        startMonitor(server_->base());
        QTRY_VERIFY_WITH_TIMEOUT(cloud().LoginValido(), 30000);
        typeCode(QStringLiteral("zz9"));
        // By default an editable combo box adds the typed text to its list on Enter, which is what
        // must not happen here.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(listedCodes(), (QStringList{"VNT42", "LAB23"}));
        QCOMPARE(w().CodiceSens->currentText(), QStringLiteral("ZZ9"));
    }

    void anUnreachableServerLogsOut() {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort());
        // Listening and closing again yields a port that was free a moment ago and now has nobody
        // behind it, so the connection is refused at once instead of timing out.
        probe.close();
        LogTail log;
        startMonitor(base);
        QTRY_VERIFY_WITH_TIMEOUT(log.messages().contains(QStringLiteral("login exp")), 30000);
        QVERIFY(!cloud().LoginValido());
        QVERIFY(w().ProgressBarLogin->isHidden());
        QCOMPARE(serverFailuresTold(),
                 QStringList{QStringLiteral(
                     "Impossibile raggiungere il server cloud: Connection refused")});
    }

    // A user name and a password reach the server as typed, whatever signs
    // of a web address they hold, in every request that carries them.
    void addressSignsReachTheServerAsTyped_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        // Left unescaped, a number sign would start the fragment, and everything from it on would
        // never be sent.
        QTest::newRow("number sign in the user") << "anna#2"
                                                 << "s3gr#to";
        QTest::newRow("number sign in the password") << "anna"
                                                     << "pa#ss word";
        QTest::newRow("query signs") << "a&b=c?d"
                                     << "?x=1&y=2+3";
        // Text that already looks escaped must not be unescaped on the way: "%25" has to arrive as
        // those three characters, not as a percent sign.
        QTest::newRow("escapes and blanks") << "100% anna"
                                            << "50%25 %2B ü";
    }

    void addressSignsReachTheServerAsTyped() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        // Started directly because startServer() always uses the usual password and the default
        // user.
        server_ = std::make_unique<ReferenceServer>();
        QVERIFY(server_->start(password, {}, user));
        startMonitor(server_->base(), password, user);
        QTRY_COMPARE_WITH_TIMEOUT(server_->requestsTo(Login).size(), 1, 30000);
        QCOMPARE(server_->requestsTo(Login).at(0).query.value(QStringLiteral("user")).toString(),
                 user);
        // The server takes the password only as it was given to it.
        QTRY_VERIFY_WITH_TIMEOUT(w().ProgressBarLogin->isHidden(), 30000);
        // A hidden bar only says that the login has ended; this says that it was accepted.
        QVERIFY(cloud().LoginValido());
        associate();
        tick(w().chkAbilitaPush);
        QTRY_VERIFY(monitor_->form().sensorLink().DispositivoCorrente);
        // 25 is in range and 36.2 is over the limit, so the second reading brings the push along
        // with its upload.
        read(25);
        read(36.2);
        // The login, the check, two uploads and the push.
        QTRY_COMPARE_WITH_TIMEOUT(server_->requests().size(), 5, 30000);
        QCOMPARE(server_->requestsTo(Push).size(), 1);
        // Covers the login, the check, the uploads and the push alike, since each of them builds
        // its own query.
        for (const ReferenceServer::Request& request : server_->requests())
            QCOMPARE(request.query.value(QStringLiteral("user")).toString(), user);
    }

    void nothingToLogInWith_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("no user") << QString() << Password;
        QTest::newRow("no password") << QStringLiteral("anna") << QString();
    }

    void nothingToLogInWith() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QVERIFY(startServer());
        LogTail log;
        startMonitor(server_->base(), password, user);
        // The start has tried once already; the click tries again with the same empty field.
        w().btnLogin->click();
        QVERIFY(!log.messages().contains(QStringLiteral("Login...")));
        // One line from the start and one from the click: both attempts end as a logout without a
        // request.
        QCOMPARE(log.messages().filter(QStringLiteral("Logout")).size(), 2);
        QVERIFY(!cloud().LoginValido());
        QVERIFY(w().ProgressBarLogin->isHidden());
        // With both filled in, the next click's login is the server's first request.
        w().WebUsername->setText(QStringLiteral("anna"));
        w().WebPassword->setText(Password);
        w().btnLogin->click();
        QTRY_VERIFY_WITH_TIMEOUT(!server_->requests().isEmpty(), 30000);
        // Also proves that the two attempts before sent nothing, since their requests would be
        // counted here.
        QCOMPARE(server_->requests().size(), 1);
        QCOMPARE(server_->requests().at(0).path, Login);
    }

    void checkOutcomes_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QStringList>("told");
        const QString nonsense = QStringLiteral("Il server cloud ha dato una risposta non valida");
        // A rejected code is an ordinary answer: it is logged, but no server failure is told.
        QTest::newRow("code not the account's") << "check=reject"
                                                << "check KO" << QStringList();
        QTest::newRow("not JSON") << "check=malformed"
                                  << "check exp" << QStringList{nonsense + " (HTTP 200)"};
        QTest::newRow("server error") << "check=error"
                                      << "check exp" << QStringList{nonsense + " (HTTP 500)"};
    }

    void checkOutcomes() {
        QFETCH(QString, fault);
        QFETCH(QString, logged);
        QFETCH(QStringList, told);
        QVERIFY(startServer({fault}));
        LogTail log;
        startMonitor(server_->base());
        QTRY_VERIFY_WITH_TIMEOUT(cloud().LoginValido(), 30000);
        typeCode(QStringLiteral("VNT42"));
        w().btnVerifica->click();
        QTRY_VERIFY_WITH_TIMEOUT(log.messages().contains(logged), 30000);
        QVERIFY(!cloud().SensoreAssociato());
        QCOMPARE(w().shStatoSens->color(), Red);
        QVERIFY(!w().chkSendWeb->isEnabled());
        const QStringList lines = log.messages();
        // Sending is disabled first and the outcome logged after it, the same order as for a
        // successful check.
        QCOMPARE(lines.mid(lines.size() - 2), (QStringList{"Send to server disabled", logged}));
        QCOMPARE(serverFailuresTold(), told);
        // The server's record of a request may come after the program's answer.
        QTRY_VERIFY(!server_->requestsTo(Put).isEmpty());
        // Sending was never switched on here, so the first request to this path is the check. It
        // must not carry the password.
        QVERIFY(server_->requestsTo(Put).at(0).query.value(QStringLiteral("pass")).isUndefined());
    }

    // Any change of the code ends the association, and with it the uploads,
    // until the new code is confirmed.
    void aChangedCodeStopsTheUploads() {
        QVERIFY(startServer());
        startMonitor(server_->base());
        associate();
        QTRY_VERIFY(monitor_->form().sensorLink().DispositivoCorrente);
        read(22);
        QTRY_COMPARE_WITH_TIMEOUT(uploads().size(), 1, 30000);

        // Taking one character off a confirmed code is enough to end the association.
        QTest::keyClick(focusOnCodeBox(), Qt::Key_Backspace);
        QVERIFY(!cloud().SensoreAssociato());
        QCOMPARE(w().shStatoSens->color(), Red);
        QVERIFY(!w().chkSendWeb->isEnabled());
        QVERIFY(!w().chkAbilitaPush->isEnabled());
        // The box is disabled but keeps its tick, so uploads resume after the next check without
        // another click.
        QVERIFY(w().chkSendWeb->isChecked());
        // Must not be uploaded: the next upload to arrive, the second in all, has to carry the new
        // code.
        read(22);
        // The second entry of the list the login brought; choosing from the list is a change of
        // code just like typing.
        w().CodiceSens->setCurrentIndex(1);
        QCOMPARE(w().CodiceSens->currentText(), QStringLiteral("LAB23"));
        w().btnVerifica->click();
        QTRY_VERIFY_WITH_TIMEOUT(cloud().SensoreAssociato(), 30000);
        read(22);
        QTRY_COMPARE_WITH_TIMEOUT(uploads().size(), 2, 30000);
        QCOMPARE(uploads().at(1).query.value(QStringLiteral("sens")).toString(),
                 QStringLiteral("LAB23"));

        // Logging out ends it too, and empties the list.
        w().btnLogin->click();
        QVERIFY(!cloud().SensoreAssociato());
        QCOMPARE(w().CodiceSens->count(), 0);
        QVERIFY(w().WebUsername->isEnabled());
        // Read while logged out, so it must not be uploaded.
        read(22);
        // A login started after the reading reaches the server after any
        // upload the reading would have started.
        w().btnLogin->click();
        QTRY_COMPARE_WITH_TIMEOUT(server_->requestsTo(Login).size(), 2, 30000);
        // Still the two from before the logout.
        QCOMPARE(uploads().size(), 2);
    }

    // An armed alarm with both boxes checked asks for one push; the alarm
    // going on within the wait interval asks for none more.
    void aPushPerArmedAlarm() {
        QVERIFY(startServer());
        startMonitor(server_->base());
        associate();
        tick(w().chkAbilitaPush);
        QTRY_VERIFY(monitor_->form().sensorLink().DispositivoCorrente);
        LogTail log;
        // Made before the readings, so the end of the push cannot slip by while the uploads are
        // awaited.
        QSignalSpy pushEnded(&cloud(), &CloudLink::pushEnded);
        // The reading in range comes first; 36.2 then starts the alarm and 37 continues it. All
        // three are uploaded, but only one of them may ask for a push.
        read(25);
        read(36.2);
        read(37);
        QTRY_COMPARE_WITH_TIMEOUT(uploads().size(), 3, 30000);
        QCOMPARE(server_->requestsTo(Push).size(), 1);
        // The server records the push before its answer is back at the program, so the end is
        // waited for separately.
        QTRY_COMPARE_WITH_TIMEOUT(pushEnded.size(), 1, 30000);
        QCOMPARE(pushEnded.at(0).at(0).toBool(), true);
        // The push carries the reading that raised the alarm, 36.2, not the later 37.
        QCOMPARE(Values(server_->requestsTo(Push).at(0), {"user", "sens", "t", "u"}),
                 (QStringList{"anna", "VNT42", "36.2", "50.0"}));
        QCOMPARE(log.messages().filter(QStringLiteral("Sending push notification")).size(), 1);
    }

    void noPushWithoutSending() {
        QVERIFY(startServer());
        startMonitor(server_->base());
        associate();
        tick(w().chkAbilitaPush);
        // The push box can be ticked only while sending is on, so sending is switched off
        // afterwards. The push tick survives that, which is the state under test.
        tick(w().chkSendWeb);
        QVERIFY(!w().chkSendWeb->isChecked());
        QVERIFY(w().chkAbilitaPush->isChecked());
        QTRY_VERIFY(monitor_->form().sensorLink().DispositivoCorrente);
        read(25);
        read(36.2);
        // A tick on the push box is not enough: without sending no push is wanted, even with the
        // alarm on.
        QVERIFY(!cloud().pushWanted());
        // Sending again: this upload reaches the server after any request
        // the alarm would have started.
        tick(w().chkSendWeb);
        read(25);
        QTRY_COMPARE_WITH_TIMEOUT(uploads().size(), 1, 30000);
        QCOMPARE(server_->requestsTo(Push).size(), 0);
        // The login, the check and the one upload after sending was switched on again; the two
        // readings before it left no trace.
        QCOMPARE(server_->requests().size(), 3);
    }
};

// Real windows need a QApplication, which this macro creates.
QTEST_MAIN(tst_CloudPage)
#include "tst_CloudPage.moc"
