/*
 * Looks up the node in udev, climbs to its parent in the hid subsystem and reads the descriptor
 * file there. A failed lookup gives an empty array, from which reportLengthsOf makes zero lengths.
 */
#include "HidrawSysfs.h"

#include "UdevHandles.h"

#include <QFile>
#include <QFileInfo>

QByteArray reportDescriptorOf(const QString& hidrawPath) {
    const UdevContext udev(udev_new());
    if (!udev)
        return {};
    // udev knows the node by its bare name: /dev/hidraw0 becomes hidraw0.
    const QByteArray sysname = QFileInfo(hidrawPath).fileName().toLocal8Bit();
    const UdevDevice hidraw(
        udev_device_new_from_subsystem_sysname(udev.get(), "hidraw", sysname.constData()));
    if (!hidraw)
        return {};
    // The parent belongs to its child and is freed with it.
    udev_device* hid = udev_device_get_parent_with_subsystem_devtype(hidraw.get(), "hid", nullptr);
    if (!hid)
        return {};
    QFile file(QString::fromLocal8Bit(udev_device_get_syspath(hid)) +
               QStringLiteral("/report_descriptor"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
