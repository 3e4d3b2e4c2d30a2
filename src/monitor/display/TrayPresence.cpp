/*
 * Ties two tray icons, their switches and a pair of show and hide actions to one window.
 * AggiornaIconeTray passes the switches on to the icons and keeps in minimiseToTray_ whether at
 * least one is really on screen. Minimising relies on that flag, so the icons must have been
 * refreshed before the window can leave the taskbar. The store is held by reference and must
 * outlive this object.
 */
#include "TrayPresence.h"

#include "DisplaySettingsGroup.h"
#include "TextTrayIcon.h"
#include "common/lang/Languages.h"
#include "common/settings/MonitorValues.h"
#include "common/settings/SettingsStore.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QWidget>

#include <array>

namespace {

// The icons' own hints in Italian, English and Spanish; the tables give
// no tool tips to objects that are not widgets.
using Texts = std::array<const char*, Language::Count>;
constexpr Texts TemperatureStartHints{"Temperatura Rilevata", "Temperature detected",
                                      "Temperatura detectada"};
constexpr Texts HumidityStartHints{"Umidità Rilevata", "Humidity detected", "Humedad detectada"};

QString inLanguage(const Texts& texts, int language) {
    // Columns are counted from Language::Italian; a number that is no language falls back to
    // column 0, the Italian text.
    const int column = IsLanguage(language) ? language - Language::Italian : 0;
    return QString::fromUtf8(texts.at(std::size_t(column)));
}

} // namespace

TrayPresence::TrayPresence(const Parts& parts, const SettingsStore& store, QObject* parent)
    : QObject(parent)
    , p_(parts)
    , store_(store) {
    // Buttons do not emit clicked when code calls setChecked, so whoever sets a switch that way
    // has to call AggiornaIconeTray too.
    connect(p_.CheckTempTrayIcon, &QAbstractButton::clicked, this,
            &TrayPresence::CheckTempTrayIconClick);
    connect(p_.CheckRHTrayIcon, &QAbstractButton::clicked, this,
            &TrayPresence::CheckRHTrayIconClick);
    connect(p_.MostraFinestra1, &QAction::triggered, this, &TrayPresence::MostraFinestra1Click);
    connect(p_.NascondiFinestra1, &QAction::triggered, this, &TrayPresence::NascondiFinestra1Click);
    connect(p_.TextTrayTemp, &TextTrayIcon::clicked, this, &TrayPresence::MostraFinestra1Click);
    connect(p_.TextTrayRH, &TextTrayIcon::clicked, this, &TrayPresence::MostraFinestra1Click);
}

void TrayPresence::AggiornaIconeTray() {
    p_.TextTrayTemp->setWanted(p_.CheckTempTrayIcon->isChecked());
    p_.TextTrayRH->setWanted(p_.CheckRHTrayIcon->isChecked());
    // Asked only after both setWanted calls, since they can change what is on screen.
    minimiseToTray_ = anyIconShown();
    p_.ChkAvviaRidotto->setEnabled(minimiseToTray_);
}

bool TrayPresence::anyIconShown() const {
    return p_.TextTrayTemp->isShown() || p_.TextTrayRH->isShown();
}

bool TrayPresence::anySwitchOn() const {
    return p_.CheckTempTrayIcon->isChecked() || p_.CheckRHTrayIcon->isChecked();
}

// The stored wish is whether the icon is wanted: on a desktop without a
// notification area no icon shows, and that must not erase the preference.
void TrayPresence::CheckTempTrayIconClick() {
    AggiornaIconeTray();
    if (!store_.LetturaImpostazioni())
        store_.ScriviBool(MonitorValues::IconaTemp, p_.TextTrayTemp->isWanted());
}

void TrayPresence::CheckRHTrayIconClick() {
    // showIdle disables this switch and takes the icon away; a direct call in that state must
    // neither bring it back nor change the stored wish.
    if (!p_.CheckRHTrayIcon->isEnabled())
        return;
    AggiornaIconeTray();
    if (!store_.LetturaImpostazioni())
        store_.ScriviBool(MonitorValues::IconaRH, p_.TextTrayRH->isWanted());
}

void TrayPresence::MostraFinestra1Click() {
    QWidget* window = p_.window;
    // Clears just the minimised bit, so a maximised window comes back maximised.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    setMenuForShownWindow(true);
}

void TrayPresence::NascondiFinestra1Click() {
    p_.window->showMinimized();
    TextTrayTempMinimizeToTray();
    AggiornaIconeTray();
}

void TrayPresence::TextTrayTempMinimizeToTray() {
    // With no icon on screen the window stays minimised in the taskbar, as hiding it would leave
    // no icon to bring it back.
    if (!minimiseToTray_)
        return;
    p_.window->hide();
    setMenuForShownWindow(false);
}

void TrayPresence::setMenuForShownWindow(bool shown) {
    p_.MostraFinestra1->setEnabled(!shown);
    p_.NascondiFinestra1->setEnabled(shown);
}

void TrayPresence::setHints(const QString& temperature, const QString& humidity) {
    p_.TextTrayTemp->setHint(temperature);
    p_.TextTrayRH->setHint(humidity);
}

void TrayPresence::showStartHints(int language) {
    setHints(inLanguage(TemperatureStartHints, language), inLanguage(HumidityStartHints, language));
}

void TrayPresence::showIdle(const QString& hint) {
    const QString off = QStringLiteral("OF");
    p_.TextTrayTemp->setText(off);
    p_.TextTrayRH->setText(off);
    setHints(hint, hint);
    // The switch keeps its check mark and the store is not written, so the user's choice outlasts
    // the idle time.
    p_.TextTrayRH->setWanted(false);
    p_.CheckRHTrayIcon->setEnabled(false);
}
