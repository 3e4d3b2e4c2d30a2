/*
 * Builds the device information dialog and keeps its list of entries, each holding a text and a
 * pointer to its device. The list's row changes are passed on as ListaDeviceClick, except those
 * made while its signals are blocked. Whether an entry is a sensor is worked out from its text
 * each time it is asked for.
 */
#include "TDispInfoForm.h"

#include "SensorModel.h"
#include "common/lang/SiLang.h"
#include "common/lang/WindowTable.h"
#include "monitor/sensor/hid/HidDevice.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

template <typename T> T* named(T* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

} // namespace

TDispInfoForm::TDispInfoForm(QWidget* mainWindow, GestioneLingua* lingua)
    : QDialog(mainWindow) {
    setObjectName(QStringLiteral("TDispInfoForm"));
    setWindowTitle(QStringLiteral("Informazioni dispositivo"));
    Label1 =
        named(new QLabel(QStringLiteral("Lista Dispositivi USB HID collegati al computer:"), this),
              "Label1");
    ListaDevice = named(new QListWidget(this), "ListaDevice");
    ListaDevice->setToolTip(
        QStringLiteral("Dispositivi HID enumerati (seleziona il sensore da cui leggere i dati)"));
    Label2 = named(new QLabel(QStringLiteral("Informazioni sul dispositivo selezionato:"), this),
                   "Label2");
    Info = named(new QPlainTextEdit(this), "Info");
    Info->setReadOnly(true);
    Info->setToolTip(QStringLiteral("Informazioni sul dispositivo selezionato"));

    auto* column = new QVBoxLayout(this);
    column->addWidget(Label1);
    column->addWidget(ListaDevice, 1);
    column->addWidget(Label2);
    column->addWidget(Info, 1);
    resize(420, 360);

    siLang1 = new SiLang(this, WindowTable(QStringLiteral("TDispInfoForm")), lingua);
    // Row changes made by code fire this too, not only the user's, which is why selectQuietly()
    // exists.
    connect(ListaDevice, &QListWidget::currentRowChanged, this, &TDispInfoForm::ListaDeviceClick);
}

void TDispInfoForm::addEntry(const QString& text, HidDevice* device) {
    auto* item = new QListWidgetItem(text);
    // Stored as a plain QObject pointer, which deviceAt() casts back. The item doesn't own the
    // device, so an entry must not be used once its device is freed.
    item->setData(Qt::UserRole, QVariant::fromValue<QObject*>(device));
    // Keeps the list from announcing a row change while it is being filled.
    const QSignalBlocker quiet(ListaDevice);
    ListaDevice->addItem(item);
}

HidDevice* TDispInfoForm::deviceAt(int row) const {
    const QListWidgetItem* item = ListaDevice->item(row);
    // A row outside the list has no item and gives null.
    return item ? qobject_cast<HidDevice*>(item->data(Qt::UserRole).value<QObject*>()) : nullptr;
}

std::optional<DeviceEntry> TDispInfoForm::selectedEntry() const {
    const int row = ListaDevice->currentRow();
    // The current row is -1 when nothing is selected.
    if (row < 0)
        return std::nullopt;
    const QString text = ListaDevice->item(row)->text();
    return DeviceEntry{row, deviceAt(row), RecogniseModel(text) != SensorModel::NotASensor};
}

void TDispInfoForm::selectQuietly(int row) {
    const QSignalBlocker quiet(ListaDevice);
    ListaDevice->setCurrentRow(row);
}

void TDispInfoForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Centres the dialog over the main window each time it is shown. With the main window's left edge
// at 100 and a width of 800, a dialog 420 wide starts at 100 + 400 - 210 = 290.
void TDispInfoForm::FormShow() {
    const QWidget* main = parentWidget();
    if (!main)
        return;
    const QRect over = main->frameGeometry();
    move(over.left() + over.width() / 2 - width() / 2,
         over.top() + over.height() / 2 - height() / 2);
}
