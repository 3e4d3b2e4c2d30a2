#include "SensorCommand.h"

#include "SensorWidgets.h"
#include "common/log/DiagnosticLog.h"
#include "platform/Prompts.h"

#include <QCoreApplication>

SensorCommand::SensorCommand(const SensorWidgets& widgets, SensorLink& link, Prompts& prompts,
                             HidDevice::DataHandler onData, std::function<bool()> isAcquiring,
                             QObject* parent)
    : QObject(parent)
    , w_(widgets)
    , link_(link)
    , state_(link.state())
    , prompts_(prompts)
    , onData_(std::move(onData))
    , isAcquiring_(std::move(isAcquiring)) {
    // A check-style button has already toggled when its click arrives, so
    // the command carries its new state.
    for (QToolButton* button : {w_.BtnSet, w_.CheckBTon, w_.CheckBTrilevabile, w_.CheckRicaricaON})
        connect(button, &QToolButton::clicked, this, &SensorCommand::InviaImpostazioni);
    w_.BtnSet->setEnabled(true);
}

void SensorCommand::InviaAlSensore(const QByteArray& data) {
    WriteLog(QStringLiteral("Send to sensor..."));
    HidDevice* device = state_.DispositivoCorrente;
    if (!device) {
        WriteLog(QStringLiteral("not assigned"));
        return;
    }
    const auto error = device->write(OutputReport(data, device->outputReportLength()));
    if (!error) {
        WriteLog(CommandLogText(data));
        return;
    }
    const QString text = WriteErrorText(*error);
    prompts_.notice(Prompts::Icon::Critical, QCoreApplication::applicationName(), text);
    WriteLog(text);
}

// While stopped the settings are only written: re-attaching the reader then
// would feed readings to a window that shows no acquisition.
void SensorCommand::InviaImpostazioni() {
    HidDevice* device = state_.DispositivoCorrente;
    if (!device)
        return;
    device->setOnData({});
    InviaAlSensore(SettingsCommand(windowSettings(), state_.VersioneDispositivo));
    if (!isAcquiring_())
        return;
    // The next report may still carry the old settings.
    link_.ignoreNextReport();
    w_.AdvOfficeStatusBar1->setProgressMaximum(w_.TrackBarRitardo->value());
    w_.AdvOfficeStatusBar1->setProgressPosition(0);
    device->setOnData(onData_);
    w_.PanelAttesa->show();
}

SensorSettings SensorCommand::windowSettings() const {
    SensorSettings settings;
    settings.interval = quint8(w_.TrackBarRitardo->value());
    settings.selfHeating = w_.ChkSelfHeat->isChecked();
    settings.bluetoothOn = w_.CheckBTon->isChecked();
    settings.bluetoothDiscoverable = w_.CheckBTrilevabile->isChecked();
    settings.charging = w_.CheckRicaricaON->isChecked();
    return settings;
}
