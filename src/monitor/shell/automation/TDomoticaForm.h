#pragma once

#include "monitor/alarms/webhook/WebhookSettingsGroup.h"
#include "monitor/mqtt/MqttLink.h"

#include <QDialog>

class GestioneLingua;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class RoundLed;
class SettingsStore;
class SiLang;
class WebhookDispatch;

// The home-automation settings: the MQTT broker the readings and alarms go
// to, and the address the alarm messages are posted to. Not modal: the
// broker's status stays in view while the monitor goes on. "Applica" puts
// the values in force and stores them at once.
class TDomoticaForm : public QDialog {
    Q_OBJECT

public:
    // `mqttSettings` and `webhookSettings` are the values in force, which
    // the main window's settings read and write; they must outlive the form.
    TDomoticaForm(MqttLink& mqtt, MqttSettings& mqttSettings, WebhookDispatch& webhook,
                  WebhookSettings& webhookSettings, SettingsStore& store, GestioneLingua& lingua,
                  QWidget* mainWindow);

    // Shows the values in force.
    void openForm();
    // Puts the values on screen in force and stores them; false, with the
    // reason shown, when the webhook's address cannot be used.
    bool apply();

private:
    void buildControls();
    QGroupBox* buildMqttGroup();
    QGroupBox* buildWebhookGroup();
    void showValues();
    MqttSettings mqttOnScreen() const;
    WebhookSettings webhookOnScreen() const;
    bool usableAddress(const QString& url);
    void showMqttStatus(MqttLink::Light light, const QString& text);
    void sendTest();
    void showTestOutcome(bool ok, const QString& outcome);
    void store() const;

    MqttLink& mqtt_;
    MqttSettings& mqttSettings_;
    WebhookDispatch& webhook_;
    WebhookSettings& webhookSettings_;
    SettingsStore& store_;
    SiLang* siLang1 = nullptr;

    QCheckBox* chkMqtt = nullptr;
    QLineEdit* edtMqttHost = nullptr;
    QSpinBox* edtMqttPort = nullptr;
    QCheckBox* chkMqttTls = nullptr;
    QLineEdit* edtMqttCaFile = nullptr;
    QLineEdit* edtMqttUser = nullptr;
    QLineEdit* edtMqttPass = nullptr;
    QLineEdit* edtMqttClientId = nullptr;
    QLineEdit* edtMqttBase = nullptr;
    QLineEdit* edtMqttPrefix = nullptr;
    RoundLed* ledMqtt = nullptr;
    QLabel* lblMqttStato = nullptr;
    QLineEdit* edtWebhookUrl = nullptr;
    QLineEdit* edtWebhookToken = nullptr;
    QPushButton* btnWebhookProva = nullptr;
    QLabel* lblWebhookEsito = nullptr;
    QPushButton* btnApplica = nullptr;
    QPushButton* btnChiudi = nullptr;
};
