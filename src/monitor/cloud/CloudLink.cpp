/*
 * Runs the cloud page: login, check of a sensor code, upload of readings and push notifications. A
 * login fills the code list, a code of the right length can then be checked, and only an accepted
 * check enables sending. `loginValido_` and `sensoreAssociato_` hold that state; a login, a logout
 * or an edited code passes through `CodiceSensChange`, which drops the association until the next
 * check. Replies arrive later through the event loop, and the outcome of a push goes to
 * `pending_`.
 */
#include "CloudLink.h"

#include "CloudAddress.h"
#include "CloudReplies.h"
#include "CloudStrings.h"
#include "CloudWidgets.h"
#include "SensorCodeKeyFilter.h"
#include "SensorCodeRules.h"
#include "common/log/DiagnosticLog.h"
#include "monitor/sensor/Reading.h"
#include "platform/Prompts.h"

#include <QCoreApplication>

namespace {

// The caption is also state: `btnLoginClick` compares the button's text with it to choose between
// login and logout.
const QString LoginCaption = QStringLiteral("Login");
const QString LogoutCaption = QStringLiteral("Logout");
const QColor Red(255, 0, 0);
const QColor Green(0, 128, 0);

// What a push needs to be sent again; the request carries no password.
QJsonObject PushMessage(const ReadingValues& values) {
    return {{QStringLiteral("user"), values.user},
            {QStringLiteral("sens"), values.sens},
            {QStringLiteral("t"), values.t},
            {QStringLiteral("u"), values.u}};
}

// The inverse of `PushMessage`; a field that is missing or no text comes back empty.
ReadingValues PushValues(const QJsonObject& message) {
    const auto field = [&message](const char* name) {
        return message.value(QLatin1String(name)).toString();
    };
    return {field("user"), field("sens"), field("t"), field("u")};
}

// The cloud's answer says nothing the monitor acts on; an empty one is a
// request that did not get through. A refusal of the request itself comes
// back the same way every time; a server that is down, overloaded or asks
// to come back later may take it then.
DeliveryOutcome PushOutcome(const CloudReply& reply) {
    // `CloudClient` passes on a body only for an answer without error, so having one is enough.
    if (!reply.body.isEmpty())
        return DeliveryOutcome::delivered();
    // Must precede the test for status 0, which an address that was never requested has too: it
    // would count as transient.
    if (!reply.sent)
        return DeliveryOutcome::permanent(reply.failure);
    if (reply.status == 0)
        return DeliveryOutcome::transient(reply.failure);
    // A status of 200 without a body gives "HTTP 200, an empty answer" and is transient, as
    // `refused` needs 400 or more.
    const QString why =
        reply.status < 400 ? QStringLiteral("HTTP %1, an empty answer") : QStringLiteral("HTTP %1");
    const bool refused = reply.status >= 400 && !HttpStatusMayPass(reply.status);
    return refused ? DeliveryOutcome::permanent(why.arg(reply.status))
                   : DeliveryOutcome::transient(why.arg(reply.status));
}

} // namespace

CloudLink::CloudLink(const CloudWidgets& widgets, const CloudStrings& strings,
                     const Lettura& reading, Prompts& prompts, const Clock& clock, QObject* parent)
    : QObject(parent)
    , w_(widgets)
    , strings_(strings)
    , reading_(reading)
    , prompts_(prompts)
    , pending_(
          QStringLiteral("push"), Outbox::inDataFolder(), clock,
          [this](const QJsonObject& message, PendingDelivery::Done done) {
              retryPush(message, std::move(done));
          },
          this)
    , client_(this) {
    new SensorCodeKeyFilter(w_.CodiceSens);
    connect(w_.btnLogin, &QPushButton::clicked, this, &CloudLink::btnLoginClick);
    connect(w_.btnVerifica, &QPushButton::clicked, this, &CloudLink::VerificaSensore);
    // `clicked` follows the user's clicks alone; setting the check mark from code does not run the
    // slot.
    connect(w_.chkSendWeb, &QCheckBox::clicked, this, &CloudLink::chkSendWebClick);
    // This signal also follows changes made by code, so the functions that refill the list block
    // it.
    connect(w_.CodiceSens, &QComboBox::editTextChanged, this, &CloudLink::CodiceSensChange);
    connect(w_.TimerProgressBarLogin, &QTimer::timeout, this,
            &CloudLink::TimerProgressBarLoginTimer);
    w_.btnLogin->setEnabled(true);
}

void CloudLink::btnLoginClick() {
    // Anything but a button reading "Login" with both fields filled logs out, so a missing
    // password sends no request.
    if (w_.btnLogin->text() != LoginCaption || w_.WebUsername->text().isEmpty() ||
        w_.WebPassword->text().isEmpty()) {
        WebLogout();
        return;
    }
    WriteLog(QStringLiteral("Login..."));
    // The bar runs until `RispostaLogin` stops it, which happens on failure too, since `getReply`
    // reports every end of a request.
    w_.ProgressBarLogin->setValue(0);
    w_.ProgressBarLogin->show();
    w_.TimerProgressBarLogin->start();
    client_.getReply(LoginUrl(base(), w_.WebUsername->text(), w_.WebPassword->text()),
                     [this](const CloudReply& reply) { RispostaLogin(reply); });
}

// A rejected account is told without holding anything up: the page is back
// to logged out while the box is on screen.
void CloudLink::RispostaLogin(const CloudReply& answer) {
    stopProgress();
    const std::optional<LoginReply> reply = ReadLoginReply(answer.body);
    if (!reply) {
        WriteLog(QStringLiteral("login exp"));
        tellFailure(answer);
        WebLogout();
    } else if (reply->accepted) {
        acceptLogin(reply->codes, answer);
    } else {
        WriteLog(QStringLiteral("login invalid user"));
        prompts_.notice(Prompts::Icon::Information, QCoreApplication::applicationName(),
                        strings_.strsUserPassInvalid);
        WebLogout();
    }
}

// The account is logged in before its code list is read: a list that
// cannot be read logs out again, after "login OK".
void CloudLink::acceptLogin(const std::optional<QStringList>& codes, const CloudReply& answer) {
    WriteLog(QStringLiteral("login OK"));
    // Set before `CodiceSensChange` runs below, which reads it to decide whether the code can be
    // checked.
    loginValido_ = true;
    w_.btnLogin->setText(LogoutCaption);
    w_.WebUsername->setEnabled(false);
    w_.WebPassword->setEnabled(false);
    w_.shStatoLogin->setColor(Green);
    if (!codes) {
        WriteLog(QStringLiteral("login exp"));
        tellFailure(answer);
        WebLogout();
        return;
    }
    {
        // The list fills without choosing a code; the change runs once after.
        const QSignalBlocker quiet(w_.CodiceSens);
        // Filling an empty box selects its first item, and index -1 clears the text, so what the
        // user typed is saved and put back.
        const QString typed = w_.CodiceSens->currentText();
        w_.CodiceSens->addItems(*codes);
        w_.CodiceSens->setCurrentIndex(-1);
        w_.CodiceSens->setEditText(typed);
    }
    CodiceSensChange();
}

void CloudLink::WebLogout() {
    WriteLog(QStringLiteral("Logout"));
    loginValido_ = false;
    w_.btnLogin->setText(LoginCaption);
    w_.WebUsername->setEnabled(true);
    w_.WebPassword->setEnabled(true);
    w_.shStatoLogin->setColor(Red);
    {
        const QSignalBlocker quiet(w_.CodiceSens);
        const QString typed = w_.CodiceSens->currentText();
        w_.CodiceSens->clear();
        w_.CodiceSens->setEditText(typed);
    }
    // Needed even when the text is unchanged: with `loginValido_` now false it disables the check
    // button and drops the association.
    CodiceSensChange();
}

void CloudLink::CodiceSensChange() {
    WriteLog(QStringLiteral("CodiceSensChange"));
    // An association holds only for the code that was checked; a single changed character asks for
    // a new check.
    ImpostaAssociazione(false);
    w_.btnVerifica->setEnabled(loginValido_ && sensorCode().size() == SensorCodeLength);
    Q_EMIT sensorCodeChanged(sensorCode());
}

void CloudLink::VerificaSensore() {
    WriteLog(QStringLiteral("Checking server"));
    client_.getReply(CheckUrl(base(), w_.WebUsername->text(), sensorCode()),
                     [this](const CloudReply& reply) { RispostaVerifica(reply); });
}

void CloudLink::RispostaVerifica(const CloudReply& answer) {
    const std::optional<bool> accepted = ReadCheckReply(answer.body);
    // A reply that cannot be read switches sending off, just as a refusal does.
    ImpostaAssociazione(accepted.value_or(false));
    if (!accepted) {
        WriteLog(QStringLiteral("check exp"));
        tellFailure(answer);
    } else {
        WriteLog(*accepted ? QStringLiteral("check OK") : QStringLiteral("check KO"));
    }
}

// The page otherwise only turns red, which looks the same as a refusal: the
// user is told whether the server was out of reach or answered nonsense.
void CloudLink::tellFailure(const CloudReply& answer) {
    // Status 0 means that no answer came, so the transport's words give the reason. An unreadable
    // answer with status 200 is told as "HTTP 200".
    const QString text = answer.status == 0
                             ? strings_.strsServerNonRaggiungibile.arg(answer.failure)
                             : strings_.strsRispostaServerNonValida.arg(
                                   QStringLiteral("HTTP %1").arg(answer.status));
    prompts_.notice(Prompts::Icon::Warning, QCoreApplication::applicationName(), text);
}

void CloudLink::ImpostaAssociazione(bool associated) {
    w_.shStatoSens->setColor(associated ? Green : Red);
    // Only the enabled state changes. A check mark set earlier stays, so `uploadWanted` must ask
    // for the association as well.
    w_.chkSendWeb->setEnabled(associated);
    sensoreAssociato_ = associated;
    WriteLog(associated ? QStringLiteral("Send to server enabled")
                        : QStringLiteral("Send to server disabled"));
    // Comes after the change to `chkSendWeb`, whose new enabled state it reads: a push needs an
    // associated sensor and uploads switched on.
    w_.chkAbilitaPush->setEnabled(w_.chkSendWeb->isEnabled() && w_.chkSendWeb->isChecked());
}

void CloudLink::chkSendWebClick() {
    // The association needs no test here, since a disabled box cannot be clicked.
    w_.chkAbilitaPush->setEnabled(w_.chkSendWeb->isChecked());
}

void CloudLink::TimerProgressBarLoginTimer() {
    QProgressBar* bar = w_.ProgressBarLogin;
    // Starts over instead of reaching the end: with a maximum of 100, 98 becomes 99 and 99 becomes
    // 0.
    const int next = bar->value() + 1;
    bar->setValue(next >= bar->maximum() ? 0 : next);
}

bool CloudLink::uploadWanted() const {
    return w_.chkSendWeb->isChecked() && sensoreAssociato_;
}

void CloudLink::InviaDatiWeb(double tlmax, double tlmin) {
    // Sends without asking `uploadWanted`; that is up to the caller.
    const ReadingValues values{w_.WebUsername->text(), sensorCode(), reading_.TemperaturaTesto,
                               reading_.UmiditaTesto};
    // No handler is given, so a failed upload is neither told to the user nor tried again.
    client_.get(UploadUrl(base(), values, tlmax, tlmin));
}

bool CloudLink::pushWanted() const {
    // A disabled push box can still be checked, hence the second condition.
    return w_.chkAbilitaPush->isChecked() && uploadWanted();
}

void CloudLink::InviaPush() {
    WriteLog(QStringLiteral("Sending push notification"));
    const ReadingValues values{w_.WebUsername->text(), sensorCode(), reading_.TemperaturaTesto,
                               reading_.UmiditaTesto};
    // The message copies the account, code and values of this moment, so later edits on the page
    // do not alter what `pending_` receives.
    sendPush(values, [this, message = PushMessage(values)](const DeliveryOutcome& outcome) {
        pending_.firstAttemptEnded(message, outcome);
    });
}

void CloudLink::retryPush(const QJsonObject& message, PendingDelivery::Done done) {
    // A count of 0 is logged as "retry 1".
    WriteLog(QStringLiteral("Sending push notification (retry %1)").arg(pending_.retries() + 1));
    sendPush(PushValues(message), std::move(done));
}

// To the server's address of the moment.
void CloudLink::sendPush(const ReadingValues& values, PendingDelivery::Done done) {
    // First attempts and retries both end here: listeners get the signal, then `done` tells
    // `pending_` the outcome.
    client_.getReply(PushUrl(base(), values), [this, done](const CloudReply& reply) {
        const DeliveryOutcome outcome = PushOutcome(reply);
        Q_EMIT pushEnded(outcome.kind == DeliveryOutcome::Kind::Delivered);
        done(outcome);
    });
}

void CloudLink::stopProgress() {
    w_.ProgressBarLogin->hide();
    w_.TimerProgressBarLogin->stop();
}

QString CloudLink::base() const {
    // Worked out anew for each request; an empty `server_` gives the default address of
    // `CloudBase`.
    return CloudBase(server_);
}

QString CloudLink::sensorCode() const {
    // The text in the edit field, so a typed code counts even when the list does not hold it.
    return w_.CodiceSens->currentText();
}
