/*
 * Builds fake USB HID devices from umockdev records and plays the hardware behind them. Plugging
 * writes a chain of four sysfs records, hooks an ioctl answer to the node and stores the sysfs
 * paths under the node path, which is the key for the later calls. Unplugging works on those
 * stored paths; input, output and hang-up work on the device side of the node, a descriptor the
 * testbed owns. Unplugging and hanging up are separate steps, and neither implies the other.
 */
#include "HidrawTestbed.h"

#include <umockdev.h>

#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// The longest wait for bytes the code under test has already written: a
// guard against a hang, never a pace the test depends on.
constexpr int outputGuardMs = 5000;

// FALSE leaves the request unanswered here, TRUE tells umockdev that the client has been
// completed. The size travels inside the user-data pointer itself, so no memory has to stay alive
// between plug and the call.
gboolean answerIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer descriptorSize) {
    // hidapi takes a node for hidraw only when it answers this one.
    if (umockdev_ioctl_client_get_request(client) != HIDIOCGRDESCSIZE)
        return FALSE;
    UMockdevIoctlData* reply =
        umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, sizeof(int), nullptr);
    const int size = GPOINTER_TO_INT(descriptorSize);
    umockdev_ioctl_data_update(reply, 0, reinterpret_cast<guint8*>(const_cast<int*>(&size)),
                               sizeof size);
    g_object_unref(reply);
    umockdev_ioctl_client_complete(client, 0, 0);
    return TRUE;
}

QString hex4(quint16 value) {
    return QString::number(value, 16).rightJustified(4, QLatin1Char('0'));
}

// An empty value gives no line at all, so the attribute is missing from sysfs instead of present
// and empty.
QString attributeLine(const char* name, const QString& value) {
    return value.isEmpty() ? QString()
                           : QStringLiteral("A: %1=%2\n").arg(QLatin1String(name), value);
}

} // namespace

HidrawTestbed::HidrawTestbed()
    : testbed_(umockdev_testbed_new()) {}

HidrawTestbed::~HidrawTestbed() {
    g_object_unref(testbed_);
}

bool HidrawTestbed::redirectsThisProcess() {
    return umockdev_in_mock_environment();
}

QString HidrawTestbed::plug(const FakeHidDevice& device) {
    // Counts up and does not go back on unplug, so one testbed never gives a node name twice: the
    // first device is hidraw0 on port 1-1, the second hidraw1 on 1-2.
    const int index = plugged_++;
    const QString usb = QStringLiteral("/devices/pci0000:00/0000:00:14.0/usb1/1-%1").arg(index + 1);
    const QString interface = usb + QStringLiteral("/1-%1:1.0").arg(index + 1);
    const QString hidName =
        QStringLiteral("0003:%1:%2.%3")
            .arg(hex4(device.vendorId).toUpper(), hex4(device.productId).toUpper(),
                 hex4(quint16(index + 1)).toUpper());
    const QString hid = interface + QLatin1Char('/') + hidName;
    const QString node = QStringLiteral("hidraw%1").arg(index);
    const QString hidraw = hid + QStringLiteral("/hidraw/") + node;

    // Each arg call binds only to the literal right before it, so a percent sign in a device
    // string cannot pass for a placeholder of another record. The device link climbs three levels
    // from hidraw0 to the interface, then enters the HID device.
    const QString tree =
        QStringLiteral("P: %1\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\n").arg(usb) +
        attributeLine("idVendor", hex4(device.vendorId)) +
        attributeLine("idProduct", hex4(device.productId)) +
        attributeLine("bcdDevice", hex4(device.version)) +
        attributeLine("manufacturer", device.manufacturer) +
        attributeLine("product", device.product) + attributeLine("serial", device.serial) +
        QStringLiteral("\nP: %1\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\n"
                       "A: bInterfaceNumber=00\n")
            .arg(interface) +
        QStringLiteral("\nP: %1\nE: SUBSYSTEM=hid\nE: HID_ID=0003:0000%2:0000%3\n"
                       "E: HID_NAME=%4 %5\nE: HID_UNIQ=%6\nH: report_descriptor=%7\n")
            .arg(hid, hex4(device.vendorId).toUpper(), hex4(device.productId).toUpper(),
                 device.manufacturer, device.product, device.serial,
                 QString::fromLatin1(device.descriptor.toHex())) +
        QStringLiteral("\nP: %1\nN: %2\nE: DEVNAME=/dev/%2\nE: SUBSYSTEM=hidraw\n"
                       "A: dev=243:%3\nL: device=../../../%4\n")
            .arg(hidraw, node, QString::number(index), hidName);

    GError* error = nullptr;
    if (!umockdev_testbed_add_from_string(testbed_, tree.toUtf8().constData(), &error))
        qFatal("the testbed refused the device: %s", error->message);

    const QString nodePath = QStringLiteral("/dev/") + node;
    UMockdevIoctlBase* ioctls = umockdev_ioctl_base_new();
    g_signal_connect(ioctls, "handle-ioctl", G_CALLBACK(answerIoctl),
                     GINT_TO_POINTER(int(device.descriptor.size())));
    umockdev_testbed_attach_ioctl(testbed_, nodePath.toUtf8().constData(), ioctls, nullptr);
    g_object_unref(ioctls);

    sysPaths_.insert(nodePath, {QStringLiteral("/sys") + hidraw, QStringLiteral("/sys") + hid,
                                QStringLiteral("/sys") + interface, QStringLiteral("/sys") + usb});
    return nodePath;
}

void HidrawTestbed::unplug(const QString& nodePath) {
    // The path must come from plug and can be used once: an unknown or already removed node gives
    // an empty list, which has no first element.
    const QStringList sysPaths = sysPaths_.take(nodePath);
    umockdev_testbed_uevent(testbed_, sysPaths.first().toUtf8().constData(), "remove");
    // Children go before their parents, as the kernel takes them away.
    for (const QString& sysPath : sysPaths)
        umockdev_testbed_remove_device(testbed_, sysPath.toUtf8().constData());
}

// Afterwards the same descriptor number leads to /dev/null, so input delivered to this node
// vanishes and takeOutput comes back empty.
void HidrawTestbed::hangUp(const QString& nodePath) {
    // The testbed owns the device side and closes it itself: /dev/null put
    // over it hangs the line up and leaves the descriptor to the testbed.
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ::dup2(nothing, deviceSide(nodePath));
    ::close(nothing);
}

void HidrawTestbed::deliverInput(const QString& nodePath, const QByteArray& bytes) {
    const qsizetype written =
        ::write(deviceSide(nodePath), bytes.constData(), size_t(bytes.size()));
    if (written != bytes.size())
        qFatal("the device side took %lld of %lld bytes", qint64(written), qint64(bytes.size()));
}

QByteArray HidrawTestbed::takeOutput(const QString& nodePath, int length) {
    const int fd = deviceSide(nodePath);
    QByteArray bytes(length, '\0');
    qsizetype taken = 0;
    pollfd waiting{fd, POLLIN, 0};
    // One write may arrive in pieces, so each round asks for the rest: with 65 wanted and 40
    // taken, the next read gets at most 25 bytes at offset 40. The guard starts anew each round.
    while (taken<length&& ::poll(&waiting, 1, outputGuardMs)> 0) {
        const ssize_t count = ::read(fd, bytes.data() + taken, size_t(length - taken));
        if (count <= 0)
            break;
        taken += count;
    }
    bytes.truncate(taken);
    return bytes;
}

int HidrawTestbed::deviceSide(const QString& nodePath) {
    return umockdev_testbed_get_dev_fd(testbed_, nodePath.toUtf8().constData());
}
