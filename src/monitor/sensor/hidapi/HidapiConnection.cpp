#include "HidapiConnection.h"

#include <hidapi.h>

#include <cerrno>
#include <cstring>

namespace {

// How long a wait without a deadline goes before it looks for an
// interruption.
constexpr int kReadSliceMs = 100;

HidError systemError(int code) {
    return {code, QString::fromLocal8Bit(std::strerror(code))};
}

} // namespace

HidapiConnection::HidapiConnection(hid_device_* device, HidReportLengths lengths)
    : device_(device)
    , lengths_(lengths) {}

HidapiConnection::~HidapiConnection() {
    hid_close(device_);
}

int HidapiConnection::read(QByteArray& buffer, int timeoutMs) {
    if (timeoutMs >= 0)
        return readSlice(buffer, timeoutMs);
    for (;;) {
        if (interrupted_.exchange(false))
            return 0;
        const int count = readSlice(buffer, kReadSliceMs);
        if (count != 0)
            return count;
    }
}

int HidapiConnection::readSlice(QByteArray& buffer, int timeoutMs) {
    buffer.fill('\0', lengths_.input);
    const int skipped = lengths_.numbered ? 0 : 1;
    if (buffer.size() <= skipped)
        return waitWithoutInput(timeoutMs);
    auto* data = reinterpret_cast<unsigned char*>(buffer.data()) + skipped;
    const std::lock_guard lock(ioLock_);
    const int count = hid_read_timeout(device_, data, size_t(buffer.size() - skipped), timeoutMs);
    return count > 0 ? count + skipped : count;
}

int HidapiConnection::waitWithoutInput(int timeoutMs) {
    // A device that declares no input report still has to let the time-out
    // pass and tell when it is gone, or its read thread would spin.
    unsigned char ignored = 0;
    const std::lock_guard lock(ioLock_);
    return hid_read_timeout(device_, &ignored, 1, timeoutMs) < 0 ? -1 : 0;
}

std::optional<HidError> HidapiConnection::write(const QByteArray& report) {
    if (report.isEmpty())
        return systemError(EINVAL);
    const auto* data = reinterpret_cast<const unsigned char*>(report.constData());
    const std::lock_guard lock(ioLock_);
    errno = 0;
    const int written = hid_write(device_, data, size_t(report.size()));
    if (written == report.size())
        return std::nullopt;
    // A short write leaves errno untouched; the report is lost all the same.
    return systemError(written < 0 && errno != 0 ? errno : EIO);
}
