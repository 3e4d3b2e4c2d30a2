#pragma once

#include <QObject>
#include <QString>

#include "common/settings/SettingsStore.h"

#include <functional>

struct MainWidgets;

// The main window's preferences: read once into the controls while the
// window is created, written back all together at close, and the switches
// that store themselves when clicked. The controls are the working copy.
class MainSettings : public QObject {
    Q_OBJECT

public:
    // What the read hands on to other rooms once the values are in place,
    // in this order; each runs only when set.
    struct FollowUps {
        std::function<void()> startCloudLogin;
        std::function<void()> applyIconToggles;
        std::function<void()> applyAxisLimits;
        std::function<void()> runAxisToggles;
        std::function<void()> runAutosaveActions;
    };

    MainSettings(const MainWidgets& widgets, const SettingsStore& store, QObject* parent = nullptr);

    FollowUps& followUps() { return followUps_; }

    // True while a full read or save runs: controls set from the store must
    // not write themselves back.
    bool LetturaImpostazioni() const { return reading_; }
    void setLetturaImpostazioni(bool reading) { reading_ = reading; }

    // The wish for the humidity icon, applied when a humidity sensor arrives.
    bool IconaRHVoluta() const { return iconaRHVoluta_; }
    QString customAutosaveFileName() const { return customAutosaveFileName_; }
    void setCustomAutosaveFileName(const QString& name) { customAutosaveFileName_ = name; }

    // The few values the start-up needs before the window is created.
    void readStartupValues();
    void LeggiImpostazioni();
    void SalvaImpostazioni();

    // Stores a switch's state when the user clicks it.
    void storeOnClick(QObject* button, const QString& name);

private:
    void readValues(SettingsStore::Key& key);
    void readUnit(SettingsStore::Key& key);
    void writeValues(SettingsStore::Key& key);

    const MainWidgets& w_;
    const SettingsStore& store_;
    FollowUps followUps_;
    bool reading_ = false;
    bool iconaRHVoluta_ = true;
    QString customAutosaveFileName_;
};
