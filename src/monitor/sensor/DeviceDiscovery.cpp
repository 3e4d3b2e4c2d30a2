/*
 * Rebuilds the device list whenever the controller reports a change and keeps the window in step
 * with the selected entry. A rebuild has a fixed order: the acquisition lets go, the devices go
 * back, the list is emptied, and the enumeration refills it through HidCtlEnumerate(). The first
 * sensor is then selected and possibly started, and ListaDeviceClick() shows its model, as it does
 * for a click in the dialog. The rest of the program learns the outcome through the link, which
 * receives the device, model and version and emits the signals.
 */
#include "DeviceDiscovery.h"

#include "SensorLink.h"
#include "SensorModel.h"
#include "SensorStrings.h"
#include "SensorWidgets.h"
#include "TDispInfoForm.h"
#include "common/log/DiagnosticLog.h"
#include "hid/HidController.h"
#include "hid/HidDevice.h"

#include <QListWidget>
#include <QPlainTextEdit>

DeviceDiscovery::DeviceDiscovery(const SensorWidgets& widgets, SensorLink& link,
                                 const SensorStrings& strings, HidController& controller,
                                 TDispInfoForm& dialog, Acquisition& acquisition, QObject* parent)
    : QObject(parent)
    , w_(widgets)
    , link_(link)
    , state_(link.state())
    , strings_(strings)
    , controller_(controller)
    , acquisition_(acquisition)
    , dialog_(dialog) {
    connect(&controller_, &HidController::DeviceChange, this, &DeviceDiscovery::HidCtlDeviceChange);
    connect(&dialog_, &TDispInfoForm::ListaDeviceClick, this, &DeviceDiscovery::ListaDeviceClick);
}

void DeviceDiscovery::HidCtlDeviceChange() {
    WriteLog(QStringLiteral("HidCtlDeviceChange"));
    // Read before relist(), which ends a running acquisition and may start a new one; afterwards
    // the earlier state can no longer be told.
    const bool wasAcquiring = acquisition_.isAcquiring();
    relist();
    // The change ended the acquisition for good: its sensor is gone, or the
    // automatic start is off.
    if (wasAcquiring && !acquisition_.isAcquiring())
        Q_EMIT link_.acquisitionLost();
}

void DeviceDiscovery::relist() {
    // The acquisition lets go of its device before the controller takes it
    // back.
    acquisition_.devicesReleased();
    releaseAll();
    w_.iLedPortOpen->setOn(false);
    w_.AdvOfficeStatusBar1->setPanelText(OfficeStatusBar::StatePanel,
                                         strings_.strsStatoDisconnesso);
    controller_.enumerate(
        [this](HidDevice* device, int index) { return HidCtlEnumerate(device, index); });
    // With an empty list the disconnected state set above stays on show, and no model is
    // announced.
    if (dialog_.ListaDevice->count() == 0)
        return;
    // Row 0 is the fallback that stays selected when no entry names a sensor.
    dialog_.selectQuietly(0);
    selectFirstSensor();
    // Comes after the automatic start, so enableStart() already sees a running acquisition and
    // leaves Inizia1 disabled.
    ListaDeviceClick();
}

// The list rows are the way to the devices, so each device is released before the rows are
// cleared. Rows without a device are passed over.
void DeviceDiscovery::releaseAll() {
    for (int row = 0; row < dialog_.ListaDevice->count(); ++row) {
        if (HidDevice* device = dialog_.deviceAt(row))
            controller_.release(device);
    }
    dialog_.ListaDevice->clear();
    dialog_.Info->clear();
    // Leaves the link without a current device once the objects are back with the controller.
    link_.selectDevice(nullptr);
}

bool DeviceDiscovery::HidCtlEnumerate(HidDevice* device, int index) {
    w_.Timer1->stop();
    const QString text =
        DeviceEntryText(device->productName(), device->vendorId(), device->productId());
    WriteLog(QStringLiteral("HidCtlEnumerate: ") + text);
    // The entry keeps what checkOut() returns for this index; the device passed in only supplies
    // the text.
    dialog_.addEntry(text, controller_.checkOut(index));
    return true;
}

// Only the first sensor is ever started: the entries before it are passed
// over untouched, whatever they are.
void DeviceDiscovery::selectFirstSensor() {
    for (int row = 0; row < dialog_.ListaDevice->count(); ++row) {
        const QString text = dialog_.ListaDevice->item(row)->text();
        if (!text.contains(QLatin1String("Pellago"), Qt::CaseInsensitive))
            continue;
        dialog_.selectQuietly(row);
        w_.iLedPortOpen->setOn(true);
        w_.AdvOfficeStatusBar1->setPanelText(OfficeStatusBar::StatePanel,
                                             strings_.strsStatoConnesso);
        w_.RDbutton->setEnabled(true);
        w_.Inizia1->setEnabled(true);
        // The automatic start goes through the same handler as a click. It runs after the buttons
        // are enabled, so that nothing here overwrites what it does to them.
        if (w_.ChkAutoStartMonitor->isChecked()) {
            WriteLog(QStringLiteral("AutoStart"));
            acquisition_.RDbuttonClick();
        }
        return;
    }
}

void DeviceDiscovery::ListaDeviceClick() {
    // Cleared first, so a missing selection or an entry without a device leaves the field empty
    // instead of describing the previous device.
    dialog_.Info->clear();
    const auto entry = dialog_.selectedEntry();
    if (!entry)
        return;
    const QString text = dialog_.ListaDevice->item(entry->index)->text();
    WriteLog(QStringLiteral("selected \"%1\" [%2]").arg(text, QString::number(entry->index)));
    // Both temperature models announce this same value; the Bluetooth one differs only in its
    // enabled toolbar.
    ShownModel shown = ShownModel::Temperature;
    switch (RecogniseModel(text)) {
    case SensorModel::Humidity:
        showHumidityModel();
        shown = ShownModel::Humidity;
        break;
    case SensorModel::TemperatureBluetooth:
        showTemperatureModel(true);
        break;
    case SensorModel::Temperature:
        showTemperatureModel(false);
        break;
    case SensorModel::NotASensor:
        showNotASensor();
        shown = ShownModel::NotASensor;
        break;
    }
    // Emitted after the model is set on the link, so a receiver that reads the link finds it up to
    // date.
    Q_EMIT link_.modelShown(shown);
    if (entry->device)
        writeInfo(*entry->device);
}

void DeviceDiscovery::showHumidityModel() {
    enableStart();
    w_.ChkSelfHeat->setEnabled(true);
    link_.setModel(true);
    w_.AdvToolBarBluettoth->setEnabled(false);
}

void DeviceDiscovery::showTemperatureModel(bool bluetooth) {
    enableStart();
    w_.ChkSelfHeat->setEnabled(false);
    link_.setModel(false);
    w_.AdvToolBarBluettoth->setEnabled(bluetooth);
}

// A running acquisition must stay stoppable whatever entry is picked.
void DeviceDiscovery::showNotASensor() {
    if (acquisition_.isAcquiring())
        return;
    w_.RDbutton->setEnabled(false);
    w_.Inizia1->setEnabled(false);
}

void DeviceDiscovery::enableStart() {
    w_.RDbutton->setEnabled(true);
    // Unlike RDbutton, which also has to stop a running acquisition, Inizia1 is available only
    // while none runs.
    w_.Inizia1->setEnabled(!acquisition_.isAcquiring());
}

void DeviceDiscovery::writeInfo(const HidDevice& device) {
    const DeviceInfoLabels labels{strings_.strsHIDProduttore, strings_.strsHIDProdotto,
                                  strings_.strsHIDSeriale,    strings_.strsHIDVendorID,
                                  strings_.strsHIDProductID,  strings_.strsHIDVersione};
    dialog_.Info->setPlainText(DeviceInfoLines(labels, device.info()).join(QLatin1Char('\n')));
    // The report decoding and the settings command both choose their byte layout by the link's
    // device version.
    link_.setDeviceVersion(device.version());
}
