/*
 * Gives one opened device its read and write ends. Reads and interrupts go to the attachment,
 * which is shared with the backend and other connections; writes end up as text lines in a file.
 * Holding the attachment by shared pointer keeps it alive after the backend lets go of it, so a
 * late read or write still learns of the pull-out.
 */
#include "monitor/sensor/simulator/SimulatedConnection.h"

#include "monitor/sensor/simulator/SimulatedAttachment.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

namespace {

HidError SystemError(int code) {
    return {code, QString::fromLocal8Bit(std::strerror(code))};
}

// Several devices may share one writes file; whole lines keep them apart.
std::optional<HidError> AppendReportLine(const QString& path, const QByteArray& report) {
    // Static, so one lock serves the connections of every device in the process.
    static std::mutex appending;
    const std::lock_guard lock(appending);
    QFile file(path);
    const QByteArray line = report.toHex(' ').toUpper() + '\n';
    // The flush brings out a failure of the buffered write before success is reported.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Append) &&
                         file.write(line) == line.size() && file.flush();
    if (!written)
        return SystemError(EIO);
    return std::nullopt;
}

} // namespace

SimulatedConnection::SimulatedConnection(std::shared_ptr<SimulatedAttachment> attachment,
                                         int inputReportLength, int outputReportLength,
                                         QString writesPath)
    : attachment_(std::move(attachment))
    , inputReportLength_(inputReportLength)
    , outputReportLength_(outputReportLength)
    , writesPath_(std::move(writesPath)) {}

int SimulatedConnection::read(QByteArray& buffer, int timeoutMs) {
    return attachment_->read(buffer, timeoutMs);
}

void SimulatedConnection::interruptRead() {
    attachment_->interruptRead();
}

std::optional<HidError> SimulatedConnection::write(const QByteArray& report) {
    // Checked first, so even an empty report gives ENODEV once the device is out.
    if (attachment_->isPulled())
        return SystemError(ENODEV);
    if (report.isEmpty())
        return SystemError(EINVAL);
    // Without a writes file the report is accepted and dropped.
    if (writesPath_.isEmpty())
        return std::nullopt;
    return AppendReportLine(writesPath_, report);
}
