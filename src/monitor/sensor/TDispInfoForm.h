#pragma once

#include <QDialog>

#include <optional>

class GestioneLingua;
class HidDevice;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class SiLang;

// One entry of the device list: its position, its device object and whether
// its text names a sensor.
struct DeviceEntry {
    int index = 0;
    HidDevice* device = nullptr;
    bool sensor = false;
};

// The device information dialog: every HID device present, the one the
// monitor reads from selected, and what the selected device tells of itself.
class TDispInfoForm : public QDialog {
    Q_OBJECT

public:
    TDispInfoForm(QWidget* mainWindow, GestioneLingua* lingua);

    QListWidget* ListaDevice = nullptr;
    QPlainTextEdit* Info = nullptr;

    // Entries carry the device object they were listed for.
    void addEntry(const QString& text, HidDevice* device);
    HidDevice* deviceAt(int row) const;
    std::optional<DeviceEntry> selectedEntry() const;
    // Selects without running the selection handler.
    void selectQuietly(int row);

Q_SIGNALS:
    // The user picked an entry.
    void ListaDeviceClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    SiLang* siLang1 = nullptr;
};
