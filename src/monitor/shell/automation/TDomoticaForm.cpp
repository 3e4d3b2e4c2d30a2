/*
 * Edits two groups of settings, for an MQTT link and an alarm webhook, that the form holds by
 * reference and shares with the rest of the program. openForm copies the values in force into the
 * controls; apply reads the controls back, checks the webhook's address, hands the values to the
 * link and the dispatcher and then stores them. Signals from those two objects bring the broker's
 * status and the outcome of a test back into labels. Edits that have not been applied exist in the
 * controls alone.
 */
#include "TDomoticaForm.h"

#include "common/lang/SiLang.h"
#include "common/lang/WindowTable.h"
#include "common/log/DiagnosticLog.h"
#include "common/settings/SettingsStore.h"
#include "common/widgets/DialogButton.h"
#include "common/widgets/RoundLed.h"
#include "monitor/alarms/webhook/WebhookDispatch.h"
#include "monitor/alarms/webhook/WebhookPayload.h"
#include "monitor/mqtt/MqttSettingsGroup.h"
#include "monitor/shell/mainwindow/RibbonKit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QLineEdit* NewField(QWidget* parent, const char* name, bool secret = false) {
    auto* field = Named(new QLineEdit(parent), name);
    field->setMinimumWidth(220);
    if (secret)
        field->setEchoMode(QLineEdit::Password);
    return field;
}

// The caption gets the field's own parent, so the field must already have one when the row is
// added.
void AddRow(QFormLayout* form, const char* name, const QString& caption, QWidget* field) {
    form->addRow(Named(new QLabel(caption, field->parentWidget()), name), field);
}

} // namespace

TDomoticaForm::TDomoticaForm(MqttLink& mqtt, MqttSettings& mqttSettings, WebhookDispatch& webhook,
                             WebhookSettings& webhookSettings, SettingsStore& store,
                             GestioneLingua& lingua, QWidget* mainWindow)
    : QDialog(mainWindow)
    , mqtt_(mqtt)
    , mqttSettings_(mqttSettings)
    , webhook_(webhook)
    , webhookSettings_(webhookSettings)
    , store_(store) {
    buildControls();
    // The two labels named here get their text at run time, from showMqttStatus and from the
    // webhook methods, not from a fixed caption.
    siLang1 = new SiLang(this, WindowTable(QStringLiteral("TDomoticaForm")), &lingua,
                         {QStringLiteral("lblMqttStato"), QStringLiteral("lblWebhookEsito")});
    // The connection also holds while the form is hidden, so the lamp and its text go on following
    // the link.
    connect(&mqtt_, &MqttLink::statusChanged, this, &TDomoticaForm::showMqttStatus);
    connect(&webhook_, &WebhookDispatch::sendEnded, this, &TDomoticaForm::showTestOutcome);
    connect(btnWebhookProva, &QPushButton::clicked, this, &TDomoticaForm::sendTest);
    connect(btnApplica, &QPushButton::clicked, this, &TDomoticaForm::apply);
    // Closing applies nothing. Edits left in the controls are overwritten by the next openForm.
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::close);
}

void TDomoticaForm::buildControls() {
    setObjectName(QStringLiteral("TDomoticaForm"));
    setWindowTitle(QStringLiteral("Domotica"));
    btnApplica = NewDialogButton(this, QStringLiteral("btnApplica"), QStringLiteral("Applica"));
    btnChiudi = NewDialogButton(this, QStringLiteral("btnChiudi"), QStringLiteral("Chiudi"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnApplica);
    buttons->addWidget(btnChiudi);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildMqttGroup());
    layout->addWidget(buildWebhookGroup());
    layout->addLayout(buttons);
    // The dialog keeps to its layout's size hint, and follows it when a wrapped message needs more
    // height.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QGroupBox* TDomoticaForm::buildMqttGroup() {
    auto* group = Named(new QGroupBox(QStringLiteral("Broker MQTT"), this), "grpMqtt");
    chkMqtt = Named(new QCheckBox(QStringLiteral("Pubblica letture e allarmi"), group), "chkMqtt");
    edtMqttHost = NewField(group, "edtMqttHost");
    edtMqttPort = Named(new QSpinBox(group), "edtMqttPort");
    // Port 0 cannot be entered, and a value from outside the range is clamped: a port of 0 in
    // force would show as 1.
    edtMqttPort->setRange(1, 65535);
    chkMqttTls = Named(new QCheckBox(QStringLiteral("Connessione TLS"), group), "chkMqttTls");
    edtMqttCaFile = NewField(group, "edtMqttCaFile");
    edtMqttUser = NewField(group, "edtMqttUser");
    edtMqttPass = NewField(group, "edtMqttPass", true);
    edtMqttClientId = NewField(group, "edtMqttClientId");
    edtMqttBase = NewField(group, "edtMqttBase");
    edtMqttPrefix = NewField(group, "edtMqttPrefix");
    ledMqtt = Named(new RoundLed(group), "ledMqtt");
    lblMqttStato = Named(new QLabel(group), "lblMqttStato");
    lblMqttStato->setWordWrap(true);
    auto* form = new QFormLayout(group);
    form->addRow(chkMqtt);
    AddRow(form, "lblMqttHost", QStringLiteral("Server:"), edtMqttHost);
    AddRow(form, "lblMqttPort", QStringLiteral("Porta:"), edtMqttPort);
    form->addRow(chkMqttTls);
    AddRow(form, "lblMqttCaFile", QStringLiteral("Certificato CA (PEM):"), edtMqttCaFile);
    AddRow(form, "lblMqttUser", QStringLiteral("Utente:"), edtMqttUser);
    AddRow(form, "lblMqttPass", QStringLiteral("Password:"), edtMqttPass);
    AddRow(form, "lblMqttClientId", QStringLiteral("ID client:"), edtMqttClientId);
    AddRow(form, "lblMqttBase", QStringLiteral("Argomento base:"), edtMqttBase);
    AddRow(form, "lblMqttPrefix", QStringLiteral("Prefisso discovery:"), edtMqttPrefix);
    AddRow(form, "lblMqttLuce", QStringLiteral("Stato:"), ledMqtt);
    form->addRow(lblMqttStato);
    return group;
}

QGroupBox* TDomoticaForm::buildWebhookGroup() {
    auto* group = Named(new QGroupBox(QStringLiteral("Webhook di allarme"), this), "grpWebhook");
    edtWebhookUrl = NewField(group, "edtWebhookUrl");
    edtWebhookUrl->setPlaceholderText(QStringLiteral("https://"));
    edtWebhookToken = NewField(group, "edtWebhookToken", true);
    btnWebhookProva =
        NewDialogButton(group, QStringLiteral("btnWebhookProva"), QStringLiteral("Invia prova"));
    lblWebhookEsito = Named(new QLabel(group), "lblWebhookEsito");
    lblWebhookEsito->setWordWrap(true);
    auto* form = new QFormLayout(group);
    AddRow(form, "lblWebhookUrl", QStringLiteral("Indirizzo:"), edtWebhookUrl);
    AddRow(form, "lblWebhookToken", QStringLiteral("Token:"), edtWebhookToken);
    form->addRow(btnWebhookProva);
    form->addRow(lblWebhookEsito);
    return group;
}

// Calling this while the form is already open resets the fields too, which drops edits not yet
// applied.
void TDomoticaForm::openForm() {
    showValues();
    // Asks the link for its present state, so the lamp is right at once without waiting for the
    // next statusChanged.
    showMqttStatus(mqtt_.light(), mqtt_.statusText());
    show();
    // The form is not modal and may already be open behind another window; show() alone would not
    // bring it forward.
    raise();
    activateWindow();
}

void TDomoticaForm::showValues() {
    // The counterpart of mqttOnScreen: a setting added to one must be added to the other.
    const MqttSettings& m = mqttSettings_;
    chkMqtt->setChecked(m.enabled);
    edtMqttHost->setText(m.host);
    edtMqttPort->setValue(m.port);
    chkMqttTls->setChecked(m.tls);
    edtMqttCaFile->setText(m.caFile);
    edtMqttUser->setText(m.user);
    edtMqttPass->setText(m.password);
    edtMqttClientId->setText(m.clientId);
    edtMqttBase->setText(m.base);
    edtMqttPrefix->setText(m.discoveryPrefix);
    edtWebhookUrl->setText(webhookSettings_.url);
    edtWebhookToken->setText(webhookSettings_.token);
}

MqttSettings TDomoticaForm::mqttOnScreen() const {
    // Starts from the defaults. A member not filled in below would keep its default, and apply
    // would put that in force.
    MqttSettings m;
    m.enabled = chkMqtt->isChecked();
    m.host = edtMqttHost->text().trimmed();
    m.port = edtMqttPort->value();
    m.tls = chkMqttTls->isChecked();
    m.caFile = edtMqttCaFile->text().trimmed();
    // User and password are taken as typed, since a space can be part of them; the other texts
    // lose the blanks around them.
    m.user = edtMqttUser->text();
    m.password = edtMqttPass->text();
    m.clientId = edtMqttClientId->text().trimmed();
    m.base = edtMqttBase->text().trimmed();
    m.discoveryPrefix = edtMqttPrefix->text().trimmed();
    return m;
}

WebhookSettings TDomoticaForm::webhookOnScreen() const {
    return {edtWebhookUrl->text().trimmed(), edtWebhookToken->text()};
}

// An empty address switches the webhook off.
bool TDomoticaForm::usableAddress(const QString& url) {
    // WebhookAddressRefusal gives something that tests false when it has no objection. StrictMode
    // stops QUrl from mending a malformed address, so what is judged is what was typed.
    if (url.isEmpty() || !WebhookAddressRefusal(QUrl(url, QUrl::StrictMode)))
        return true;
    lblWebhookEsito->setText(siLang1->message(QStringLiteral("strsIndirizzoNonValido")));
    return false;
}

bool TDomoticaForm::apply() {
    // The address is checked before anything changes. A refusal therefore leaves the MQTT settings
    // untouched as well, and nothing is stored.
    const WebhookSettings webhook = webhookOnScreen();
    if (!usableAddress(webhook.url))
        return false;
    webhookSettings_ = webhook;
    webhook_.setAddress(webhook.url);
    webhook_.setToken(webhook.token);
    // Unchanged settings leave a connection in place.
    const MqttSettings mqtt = mqttOnScreen();
    // The comparison uses the values as read back from the screen. A host in force as "broker "
    // comes back as "broker", so it counts as a change and the link gets its settings again.
    if (mqtt != mqttSettings_) {
        mqttSettings_ = mqtt;
        // The link must have the new settings before it starts. A change with publishing switched
        // off stops it instead.
        mqtt_.setSettings(mqtt);
        mqtt.enabled ? mqtt_.start() : mqtt_.stop();
    }
    // Saves the members in force, so it has to come after both of them have been assigned.
    store();
    WriteLog(QStringLiteral("Home automation settings applied"));
    return true;
}

void TDomoticaForm::store() const {
    // Both groups go through the same opened key. If it does not open, nothing is written and the
    // values in force stay as they are.
    if (auto key = store_.open()) {
        WriteMqttSettings(*key, mqttSettings_);
        WriteWebhookSettings(*key, webhookSettings_);
    }
}

// The test goes to the address on screen, which is applied first.
void TDomoticaForm::sendTest() {
    if (!apply())
        return;
    // An empty address passes apply, where it means that the webhook is off, but a test has
    // nowhere to go.
    if (webhookSettings_.url.isEmpty()) {
        lblWebhookEsito->setText(siLang1->message(QStringLiteral("strsIndirizzoNonValido")));
        return;
    }
    // Set before sending, so that an outcome reported during the call is not overwritten by this
    // text.
    lblWebhookEsito->setText(siLang1->message(QStringLiteral("strsProvaInCorso")));
    webhook_.sendTest();
}

void TDomoticaForm::showTestOutcome(bool ok, const QString& outcome) {
    const QString id = ok ? QStringLiteral("strsConsegnato") : QStringLiteral("strsNonConsegnato");
    // The outcome replaces the message's %1 marker, which a translation has to keep.
    lblWebhookEsito->setText(siLang1->message(id).arg(outcome));
}

void TDomoticaForm::showMqttStatus(MqttLink::Light light, const QString& text) {
    // The lamp is lit in every state but Off. Off shares the green of Connected, and its
    // difference lies in the lamp being unlit.
    ledMqtt->setOn(light != MqttLink::Light::Off);
    switch (light) {
    case MqttLink::Light::Off:
    case MqttLink::Light::Connected:
        ledMqtt->setColor(QColor(0, 200, 0));
        break;
    case MqttLink::Light::Waiting:
        ledMqtt->setColor(QColor(230, 170, 0));
        break;
    case MqttLink::Light::Failed:
        ledMqtt->setColor(QColor(220, 0, 0));
        break;
    }
    lblMqttStato->setText(text);
}
