#include "MainSettings.h"

#include "common/log/DiagnosticLog.h"
#include "common/settings/SettingsStore.h"
#include "common/settings/StoredColour.h"
#include "common/widgets/ColorSelector.h"
#include "monitor/shell/mainwindow/MainWidgets.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <qcustomplot.h>

namespace {

using Key = SettingsStore::Key;

void readPressed(Key& key, const QString& name, QAbstractButton* button) {
    if (auto pressed = key.readBool(name))
        button->setChecked(*pressed);
}

void readText(Key& key, const QString& name, QLineEdit* edit) {
    if (auto text = key.readText(name))
        edit->setText(*text);
}

void readPosition(Key& key, const QString& name, QSlider* slider) {
    if (auto position = key.readInt(name))
        slider->setValue(std::clamp(*position, slider->minimum(), slider->maximum()));
}

void readItem(Key& key, const QString& name, QComboBox* combo) {
    const auto index = key.readInt(name);
    if (index && *index >= 0 && *index < combo->count())
        combo->setCurrentIndex(*index);
}

void readColour(Key& key, const QString& name, ColorSelector* selector, QCPGraph* series) {
    if (auto number = key.readInt(name)) {
        selector->setColor(ColourFromNumber(*number));
        series->setPen(QPen(selector->color()));
    }
}

// Clears the reading flag however the read or save ends.
class ReadingScope {
public:
    explicit ReadingScope(MainSettings& settings)
        : settings_(settings) {
        settings_.setLetturaImpostazioni(true);
    }
    ~ReadingScope() { settings_.setLetturaImpostazioni(false); }
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;

private:
    MainSettings& settings_;
};

void runIfSet(const std::function<void()>& step) {
    if (step)
        step();
}

} // namespace

MainSettings::MainSettings(const MainWidgets& widgets, const SettingsStore& store, QObject* parent)
    : QObject(parent)
    , w_(widgets)
    , store_(store) {}

void MainSettings::readStartupValues() {
    auto key = store_.open();
    if (!key)
        return;
    readPressed(*key, QStringLiteral("StartMinimized"), w_.ChkAvviaRidotto);
    readPressed(*key, QStringLiteral("icona_temp"), w_.CheckTempTrayIcon);
    readPressed(*key, QStringLiteral("icona_RH"), w_.CheckRHTrayIcon);
}

void MainSettings::LeggiImpostazioni() {
    WriteLog(QStringLiteral("Reading setting..."));
    {
        ReadingScope scope(*this);
        if (auto key = store_.open()) {
            WriteLog(QStringLiteral("o ") + SettingsStore::keyPath());
            readValues(*key);
        }
        runIfSet(followUps_.startCloudLogin);
        runIfSet(followUps_.applyIconToggles);
        runIfSet(followUps_.applyAxisLimits);
        runIfSet(followUps_.runAxisToggles);
        runIfSet(followUps_.runAutosaveActions);
    }
    WriteLog(QStringLiteral("Setting read"));
}

void MainSettings::SalvaImpostazioni() {
    WriteLog(QStringLiteral("Saving setting..."));
    {
        ReadingScope scope(*this);
        if (auto key = store_.open()) {
            WriteLog(QStringLiteral("o ") + SettingsStore::keyPath());
            writeValues(*key);
            if (!key->sync())
                WriteLog(QStringLiteral("Settings not written to ") + store_.filePath());
        }
    }
    WriteLog(QStringLiteral("Setting saved"));
}

void MainSettings::storeOnClick(QObject* button, const QString& name) {
    auto* b = qobject_cast<QAbstractButton*>(button);
    connect(b, &QAbstractButton::clicked, this, [this, b, name] {
        if (!reading_)
            store_.ScriviBool(name, b->isChecked());
    });
}

void MainSettings::readValues(SettingsStore::Key& key) {
    readColour(key, QStringLiteral("colore_temp"), w_.ColorTemp, w_.Series1);
    readColour(key, QStringLiteral("colore_RH"), w_.ColorRH, w_.Series2);
    readPressed(key, QStringLiteral("icona_temp"), w_.CheckTempTrayIcon);
    if (auto wanted = key.readBool(QStringLiteral("icona_RH"))) {
        w_.CheckRHTrayIcon->setChecked(*wanted);
        iconaRHVoluta_ = *wanted;
    }
    readPressed(key, QStringLiteral("popup"), w_.MostraPopUp);
    readPressed(key, QStringLiteral("grafico_temp"), w_.chkTemp);
    readPressed(key, QStringLiteral("grafico_RH"), w_.chkRH);
    readPressed(key, QStringLiteral("AutoStartMonitor"), w_.ChkAutoStartMonitor);
    readPressed(key, QStringLiteral("StartMinimized"), w_.ChkAvviaRidotto);
    readPressed(key, QStringLiteral("AutoUpdate"), w_.ChkAutoUpdate);
    readItem(key, QStringLiteral("lingua"), w_.cmdLingua);
    readUnit(key);
    readPosition(key, QStringLiteral("calibrazione"), w_.TrackBarCalib);
    readPosition(key, QStringLiteral("ritardo_acq"), w_.TrackBarRitardo);
    if (auto name = key.readText(QStringLiteral("customautosavefilename")))
        customAutosaveFileName_ = *name;
    readPressed(key, QStringLiteral("AsseV_auto"), w_.AsseVertAutomatico);
    readText(key, QStringLiteral("AsseV_min"), w_.AyMin);
    readText(key, QStringLiteral("AsseV_max"), w_.AyMax);
    readPressed(key, QStringLiteral("AsseO_auto"), w_.AsseOrizAutomatico);
    if (auto percent = key.readBool(QStringLiteral("AsseO_perc")))
        (*percent ? w_.AsseOrizPerc : w_.AsseOrizSec)->setChecked(true);
    readText(key, QStringLiteral("AsseO_min"), w_.AxMin);
    readText(key, QStringLiteral("AsseO_max"), w_.AxMax);
    readText(key, QStringLiteral("AsseO_sec"), w_.AxValore);
    readItem(key, QStringLiteral("AsseO_mis"), w_.AxValoreMisura);
    readPressed(key, QStringLiteral("AutoSaveLog"), w_.chkAutoSaveLog);
    readText(key, QStringLiteral("AutoSaveLog_min"), w_.EditAutoSaveLog);
    readText(key, QStringLiteral("web_user"), w_.WebUsername);
    if (auto password = key.readProtected(QStringLiteral("web_pass")))
        w_.WebPassword->setText(*password);
    readPressed(key, QStringLiteral("invia_web"), w_.chkSendWeb);
    readPressed(key, QStringLiteral("invia_push"), w_.chkAbilitaPush);
}

void MainSettings::readUnit(SettingsStore::Key& key) {
    const auto unit = key.readText(QStringLiteral("unita_misura"));
    if (unit == QStringLiteral("C"))
        w_.cmbGradi->setCurrentIndex(0);
    else if (unit == QStringLiteral("F"))
        w_.cmbGradi->setCurrentIndex(1);
}

void MainSettings::writeValues(SettingsStore::Key& key) {
    key.writeBool(QStringLiteral("AsseV_auto"), w_.AsseVertAutomatico->isChecked());
    key.writeText(QStringLiteral("AsseV_min"), w_.AyMin->text());
    key.writeText(QStringLiteral("AsseV_max"), w_.AyMax->text());
    key.writeBool(QStringLiteral("AsseO_auto"), w_.AsseOrizAutomatico->isChecked());
    key.writeBool(QStringLiteral("AsseO_perc"), w_.AsseOrizPerc->isChecked());
    key.writeText(QStringLiteral("AsseO_min"), w_.AxMin->text());
    key.writeText(QStringLiteral("AsseO_max"), w_.AxMax->text());
    key.writeText(QStringLiteral("AsseO_sec"), w_.AxValore->text());
    key.writeInt(QStringLiteral("AsseO_mis"), w_.AxValoreMisura->currentIndex());
    key.writeInt(QStringLiteral("colore_temp"), NumberFromColour(w_.ColorTemp->color()));
    key.writeInt(QStringLiteral("colore_RH"), NumberFromColour(w_.ColorRH->color()));
    key.writeBool(QStringLiteral("AutoSaveLog"), w_.chkAutoSaveLog->isChecked());
    key.writeText(QStringLiteral("AutoSaveLog_min"), w_.EditAutoSaveLog->text());
    key.writeBool(QStringLiteral("AutoStartMonitor"), w_.ChkAutoStartMonitor->isChecked());
    key.writeBool(QStringLiteral("StartMinimized"), w_.ChkAvviaRidotto->isChecked());
    key.writeBool(QStringLiteral("AutoUpdate"), w_.ChkAutoUpdate->isChecked());
    key.writeText(QStringLiteral("unita_misura"),
                  w_.cmbGradi->currentIndex() == 1 ? QStringLiteral("F") : QStringLiteral("C"));
    key.writeInt(QStringLiteral("lingua"), w_.cmdLingua->currentIndex());
    key.writeInt(QStringLiteral("ritardo_acq"), w_.TrackBarRitardo->value());
    key.writeInt(QStringLiteral("calibrazione"), w_.TrackBarCalib->value());
    key.writeText(QStringLiteral("customautosavefilename"), customAutosaveFileName_);
    key.writeText(QStringLiteral("web_user"), w_.WebUsername->text());
    key.writeProtected(QStringLiteral("web_pass"), w_.WebPassword->text());
    key.writeBool(QStringLiteral("invia_web"), w_.chkSendWeb->isChecked());
    key.writeBool(QStringLiteral("invia_push"), w_.chkAbilitaPush->isChecked());
}
