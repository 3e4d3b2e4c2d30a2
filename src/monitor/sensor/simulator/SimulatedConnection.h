#pragma once

#include "platform/HidBackend.h"

#include <memory>

class SimulatedAttachment;

// An opened simulated device. Reads come from its plug-in's report queue;
// each output report written is appended to the device's writes file as a
// line of hexadecimal bytes. Once the device is pulled out reads return -1
// and writes fail with ENODEV, as an unplugged hidraw node does.
class SimulatedConnection final : public HidConnection {
public:
    SimulatedConnection(std::shared_ptr<SimulatedAttachment> attachment, int inputReportLength,
                        int outputReportLength, QString writesPath);

    int read(QByteArray& buffer, int timeoutMs) override;
    void interruptRead() override;
    std::optional<HidError> write(const QByteArray& report) override;
    int inputReportLength() const override { return inputReportLength_; }
    int outputReportLength() const override { return outputReportLength_; }

private:
    const std::shared_ptr<SimulatedAttachment> attachment_;
    const int inputReportLength_;
    const int outputReportLength_;
    const QString writesPath_;
};
