#pragma once

#include <QObject>

class QAbstractButton;
class QAction;
class QWidget;
class SettingsStore;
class TextTrayIcon;

// The two notification-area icons, their switches and the window's way into
// and out of the notification area.
class TrayPresence : public QObject {
    Q_OBJECT

public:
    struct Parts {
        QWidget* window;
        TextTrayIcon* TextTrayTemp;
        TextTrayIcon* TextTrayRH;
        QAbstractButton* CheckTempTrayIcon;
        QAbstractButton* CheckRHTrayIcon;
        QAbstractButton* ChkAvviaRidotto;
        QAction* MostraFinestra1;
        QAction* NascondiFinestra1;
    };

    TrayPresence(const Parts& parts, const SettingsStore& store, QObject* parent = nullptr);

    // The user's stored wish for the humidity icon, applied when a humidity
    // sensor is picked.
    bool IconaRHVoluta() const { return iconaRHVoluta_; }
    void setIconaRHVoluta(bool wanted) { iconaRHVoluta_ = wanted; }

    void AggiornaIconeTray();
    bool anyIconShown() const;
    bool anySwitchOn() const;
    bool minimisesToTray() const { return minimiseToTray_; }

    void CheckTempTrayIconClick();
    void CheckRHTrayIconClick();
    void MostraFinestra1Click();
    void NascondiFinestra1Click();
    // The window was minimised: with an icon to come back through, it leaves
    // the taskbar too.
    void TextTrayTempMinimizeToTray();
    // The menu while the window is shown (true) or hidden (false).
    void setMenuForShownWindow(bool shown);

    void setHints(const QString& temperature, const QString& humidity);
    // The hints before the first reading, in the language given by its number.
    void showStartHints(int language);
    // No acquisition runs: both icons say so and the humidity icon goes,
    // its switch out of reach until a humidity sensor reads again.
    void showIdle(const QString& hint);

private:
    Parts p_;
    const SettingsStore& store_;
    bool minimiseToTray_ = false;
    bool iconaRHVoluta_ = true;
};
