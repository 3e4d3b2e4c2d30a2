#pragma once

#include <QByteArray>
#include <QString>

// The report descriptor of the HID device behind a hidraw node such as
// /dev/hidraw0, as the kernel publishes it in sysfs. Reading it needs no
// access to the node itself, so the lengths are known for every device
// listed. Empty when the node or its descriptor cannot be found.
QByteArray reportDescriptorOf(const QString& hidrawPath);
