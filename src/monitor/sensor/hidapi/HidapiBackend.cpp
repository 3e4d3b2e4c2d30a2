/*
 * Lists and opens hidraw nodes through hidapi and forwards the monitor's hot-plug notices as the
 * backend's own signal. Listing and opening both work out the report lengths from the descriptor
 * in sysfs, so a node that cannot be opened is still listed with its lengths.
 */
#include "HidapiBackend.h"

#include "HidReportDescriptor.h"
#include "HidapiConnection.h"
#include "HidrawMonitor.h"
#include "HidrawSysfs.h"

#include <hidapi.h>

#include <QSet>

namespace {

QString fromWide(const wchar_t* text) {
    return text ? QString::fromWCharArray(text) : QString();
}

HidDeviceInfo infoOf(const hid_device_info& entry) {
    HidDeviceInfo info;
    info.path = QString::fromLocal8Bit(entry.path);
    info.vendorId = entry.vendor_id;
    info.productId = entry.product_id;
    info.version = entry.release_number;
    info.product = fromWide(entry.product_string);
    info.manufacturer = fromWide(entry.manufacturer_string);
    info.serial = fromWide(entry.serial_number);
    const HidReportLengths lengths = reportLengthsOf(reportDescriptorOf(info.path));
    info.inputReportLength = lengths.input;
    info.outputReportLength = lengths.output;
    return info;
}

} // namespace

HidapiBackend::HidapiBackend(QObject* parent)
    : HidBackend(parent)
    , monitor_(new HidrawMonitor(this)) {
    hid_init();
    connect(monitor_, &HidrawMonitor::changed, this, &HidBackend::devicesChanged);
}

HidapiBackend::~HidapiBackend() = default;

QList<HidDeviceInfo> HidapiBackend::enumerate() {
    QList<HidDeviceInfo> devices;
    QSet<QByteArray> paths;
    hid_device_info* list = hid_enumerate(0, 0);
    for (const hid_device_info* entry = list; entry; entry = entry->next) {
        // Entries that share a path are one node; the first one supplies the strings.
        if (paths.contains(entry->path))
            continue;
        paths.insert(entry->path);
        devices.append(infoOf(*entry));
    }
    // Frees the entries and their strings, so infoOf must have copied whatever the result keeps.
    hid_free_enumeration(list);
    return devices;
}

std::unique_ptr<HidConnection> HidapiBackend::open(const QString& path) {
    hid_device* device = hid_open_path(path.toLocal8Bit().constData());
    if (!device)
        return nullptr;
    // The connection takes over the handle and closes it in its destructor.
    return std::make_unique<HidapiConnection>(device, reportLengthsOf(reportDescriptorOf(path)));
}
