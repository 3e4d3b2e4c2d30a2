// A push notification the cloud did not take: what is sent again, where to,
// and what is never sent again.

#include "FakeClock.h"
#include "FakePrompts.h"
#include "LocalHttpServer.h"
#include "LogMessages.h"
#include "common/log/DiagnosticLog.h"
#include "monitor/cloud/CloudLink.h"
#include "monitor/cloud/CloudStrings.h"
#include "monitor/cloud/CloudWidgets.h"
#include "monitor/sensor/Reading.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

const QByteArray FirstValues = "user=anna&sens=VNT42&t=36.2&u=50.0";
// Typed into the login field and then searched for in the outbox file, where it must not appear.
const QString Password = QStringLiteral("s3gr&to");

QString OutboxFile() {
    return Outbox::inDataFolder().fileOf(QStringLiteral("push"));
}

// A missing file reads as empty, so a contains() check on it is simply false, which is what the
// rows without a retry expect.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each row sends one push against two local servers. first_ gets the first attempt; the base
// address then moves to later_, so the request counts show which attempt went where. The outbox
// file is checked between the two attempts and again after the last.
class tst_CloudPush : public QObject {
    Q_OBJECT

    FakeClock clock_;
    FakePrompts prompts_;
    CloudStrings strings_;
    Lettura reading_;
    // Parent of every widget and of the timer in w_, which holds plain pointers. Resetting it
    // deletes them all, so cloud_, built on w_, has to go first.
    std::unique_ptr<QWidget> page_;
    CloudWidgets w_;
    std::unique_ptr<CloudLink> cloud_;
    std::unique_ptr<LocalHttpServer> first_;
    std::unique_ptr<LocalHttpServer> later_;

    void buildPage() {
        page_ = std::make_unique<QWidget>();
        w_.WebUsername = new QLineEdit(QStringLiteral("anna"), page_.get());
        w_.WebPassword = new QLineEdit(Password, page_.get());
        w_.shStatoLogin = new StatusShape(page_.get());
        w_.btnLogin = new QPushButton(QStringLiteral("Logout"), page_.get());
        w_.ProgressBarLogin = new QProgressBar(page_.get());
        w_.TimerProgressBarLogin = new QTimer(page_.get());
        w_.chkSendWeb = new QCheckBox(page_.get());
        w_.chkAbilitaPush = new QCheckBox(page_.get());
        w_.CodiceSens = new QComboBox(page_.get());
        // setEditText() has no effect on a combo box without an editor, so this must come first.
        w_.CodiceSens->setEditable(true);
        w_.CodiceSens->setEditText(QStringLiteral("VNT42"));
        w_.shStatoSens = new StatusShape(page_.get());
        w_.btnVerifica = new QPushButton(page_.get());
    }

private Q_SLOTS:
    void initTestCase() {
        InitLog({QStringLiteral("[7] "), QStringLiteral("Ventaro.log"), &clock_});
    }

    void init() {
        // Log and outbox are files that outlive a row. Left in place, an earlier row's retry lines
        // would break the log comparison, and its outbox would break the exists() checks.
        QFile::remove(LogFilePath());
        QFile::remove(OutboxFile());
        reading_.TemperaturaTesto = QStringLiteral("36.2");
        reading_.UmiditaTesto = QStringLiteral("50.0");
        buildPage();
        cloud_ = std::make_unique<CloudLink>(w_, strings_, reading_, prompts_, clock_);
        cloud_->client().setDeadline(200ms);
        // Every pause is 1 ms whatever the attempt number, so a retry fits easily into the
        // 10-second waits below.
        cloud_->pending().setPauses([](int) { return 1ms; });
        first_ = std::make_unique<LocalHttpServer>();
        later_ = std::make_unique<LocalHttpServer>();
        QVERIFY(first_->listen());
        QVERIFY(later_->listen());
        later_->setResponse({200, "OK", "application/json", "{\"ok\":1}", {}});
        cloud_->setServer(first_->baseUrl());
    }

    void cleanup() {
        cloud_.reset();
        page_.reset();
        first_.reset();
        later_.reset();
    }

    // The first server's answer; 0 for none at all. A retry goes to the
    // server named by then, which takes it.
    void aPushIsRetriedOnlyWhenTheFailureMayPass_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("retried");

        QTest::newRow("taken") << 200 << QByteArray("{\"ok\":1}") << false;
        QTest::newRow("unavailable") << 503 << QByteArray("{\"error\":\"busy\"}") << true;
        QTest::newRow("no answer") << 0 << QByteArray() << true;
        // Status 200 alone is not enough: without a body the push counts as failed and is sent
        // again.
        QTest::newRow("an empty answer") << 200 << QByteArray() << true;
        // The one 4xx status here that is retried; 404 and 403 end the push for good.
        QTest::newRow("too many requests") << 429 << QByteArray() << true;
        QTest::newRow("not found") << 404 << QByteArray("{\"error\":\"no such request\"}") << false;
        QTest::newRow("forbidden") << 403 << QByteArray() << false;
    }

    void aPushIsRetriedOnlyWhenTheFailureMayPass() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, retried);
        if (status == 0)
            first_->setHandler([](const LocalHttpServer::Request&) { return std::nullopt; });
        else
            first_->setResponse({status, "Reason", "application/json", body, {}});
        QSignalSpy ended(cloud_.get(), &CloudLink::pushEnded);
        cloud_->InviaPush();
        // The reading, the account and the server change before any retry.
        reading_.TemperaturaTesto = QStringLiteral("20.0");
        reading_.UmiditaTesto = QStringLiteral("40.0");
        w_.WebUsername->setText(QStringLiteral("bruno"));
        w_.CodiceSens->setEditText(QStringLiteral("LAB23"));
        cloud_->setServer(later_->baseUrl());

        // The answer is handled only while wait() runs the event loop, so the new reading, account
        // and server are already set when the first attempt ends.
        QVERIFY(ended.wait(10000));
        const bool taken = status == 200 && !body.isEmpty();
        QCOMPARE(ended.at(0).at(0).toBool(), taken);
        // No events are handled from here to the QTRY below, so a retry cannot finish and empty
        // the outbox between these checks.
        QCOMPARE(cloud_->pending().waiting(), retried);
        QCOMPARE(QFile::exists(OutboxFile()), retried);
        const QByteArray waiting = Contents(OutboxFile());
        // The outbox keeps the reading as it was when the push was made, 36.2, not the 20.0 set
        // since.
        QCOMPARE(waiting.contains("\"t\":\"36.2\""), retried);
        QVERIFY(!waiting.contains(Password.toUtf8()));
        QTRY_VERIFY_WITH_TIMEOUT(!cloud_->pending().waiting(), 10000);

        QCOMPARE(first_->requests().size(), 1);
        QCOMPARE(first_->requests().at(0).query, FirstValues);
        QCOMPARE(later_->requests().size(), retried ? 1 : 0);
        // A retried push reports twice, false for the first attempt and true for the second; any
        // other reports once.
        QCOMPARE(ended.size(), retried ? 2 : 1);
        QVERIFY(!QFile::exists(OutboxFile()));
        if (!retried)
            return;
        QCOMPARE(later_->requests().at(0).path, QByteArray("/api/v1/send_push.php"));
        // The address is the one set at the time of the retry, but the values are the first
        // attempt's: anna, VNT42, 36.2 and 50.0, not bruno, LAB23, 20.0 and 40.0.
        QCOMPARE(later_->requests().at(0).query, FirstValues);
        QCOMPARE(ended.at(1).at(0).toBool(), true);
        QCOMPARE(LogMessages(LogFilePath()).filter(QStringLiteral("Sending push")),
                 (QStringList{"Sending push notification", "Sending push notification (retry 1)"}));
    }
};

QTEST_MAIN(tst_CloudPush)
#include "tst_CloudPush.moc"
