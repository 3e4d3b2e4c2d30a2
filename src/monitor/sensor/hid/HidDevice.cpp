#include "HidDevice.h"

#include "ReportReader.h"

#include <QScopeGuard>

#include <cerrno>

HidDevice::HidDevice(HidDeviceInfo info, std::unique_ptr<HidConnection> connection, Reopen reopen,
                     ReopenSchedule schedule, QObject* parent)
    : QObject(parent)
    , info_(std::move(info))
    , connection_(std::move(connection))
    , reopen_(std::move(reopen))
    , schedule_(schedule) {
    reopenTimer_.setSingleShot(true);
    reopenTimer_.setInterval(schedule_.intervalMs);
    connect(&reopenTimer_, &QTimer::timeout, this, &HidDevice::reopen);
    // Queued, so that a stopped reader is freed only after its delivery has
    // unwound.
    connect(this, &HidDevice::deliveryEnded, this, &HidDevice::freeStoppedReaders,
            Qt::QueuedConnection);
}

HidDevice::~HidDevice() {
    Q_ASSERT(!isDelivering());
    // Whoever owned the handler is letting the device go: a report caught in
    // the hand-over is dropped rather than handed to it.
    handler_ = {};
    stopReading();
}

int HidDevice::inputReportLength() const {
    return connection_ ? connection_->inputReportLength() : 0;
}

int HidDevice::outputReportLength() const {
    return connection_ ? connection_->outputReportLength() : 0;
}

void HidDevice::setOnData(DataHandler handler) {
    if (!handler) {
        // The detach wins over a handler attached by the report delivered
        // while stopping.
        while (reader_)
            stopReading();
        handler_ = {};
        reopenTimer_.stop();
        return;
    }
    handler_ = std::move(handler);
    reopenAttempts_ = 0;
    startReading();
}

bool HidDevice::isAttached() const {
    return static_cast<bool>(handler_);
}

bool HidDevice::isReading() const {
    return reader_ && reader_->isRunning();
}

std::optional<HidError> HidDevice::write(const QByteArray& report) {
    if (!connection_)
        return HidError{EACCES, qt_error_string(EACCES)};
    return connection_->write(report);
}

void HidDevice::startReading() {
    if (!connection_ || isReading())
        return;
    stopReading(); // joins a thread that ended on a failed read
    reader_ = std::make_unique<ReportReader>(
        *connection_, [this](const QByteArray& report) { onReport(report); });
    connect(reader_.get(), &ReportReader::readFailed, this, &HidDevice::readFailed);
}

// Not while detached: whoever detached is done with the device.
void HidDevice::readFailed() {
    if (!handler_ || reopenTimer_.isActive())
        return;
    if (!reopen_ || reopenAttempts_ >= schedule_.attempts) {
        Q_EMIT readingLost();
        return;
    }
    ++reopenAttempts_;
    reopenTimer_.start();
}

void HidDevice::reopen() {
    if (!handler_)
        return;
    std::unique_ptr<HidConnection> connection = reopen_();
    if (!connection) {
        readFailed();
        return;
    }
    // The old connection's reader has ended; it goes before its connection.
    stopReading();
    connection_ = std::move(connection);
    startReading();
}

void HidDevice::stopReading() {
    if (!reader_)
        return;
    if (reader_->isDelivering()) {
        // Called from inside the handler, or from an event loop it runs: the
        // reader is on the stack below us and joins its thread once the
        // handler returns. Not even deleteLater() is safe here, as the
        // handler's own event loop would run it.
        reader_->requestStop();
        stoppedReaders_.push_back(std::move(reader_));
        return;
    }
    // Out of reader_ before it stops: the report it delivers while stopping
    // may attach a handler, and with it a reader of its own.
    const std::unique_ptr<ReportReader> reader = std::move(reader_);
    reader->stop();
}

void HidDevice::freeStoppedReaders() {
    std::erase_if(stoppedReaders_, [](const std::unique_ptr<ReportReader>& reader) {
        return !reader->isDelivering();
    });
}

void HidDevice::onReport(const QByteArray& report) {
    if (!handler_)
        return;
    // A copy, so the handler may replace or clear itself while it runs.
    const DataHandler handler = handler_;
    reopenAttempts_ = 0;
    ++deliveries_;
    const auto ended = qScopeGuard([this] {
        if (--deliveries_ == 0)
            Q_EMIT deliveryEnded();
    });
    const auto* bytes = reinterpret_cast<const quint8*>(report.constData());
    handler(this, bytes[0], bytes + 1, static_cast<quint16>(report.size() - 1));
}
