#pragma once

#include "platform/HidBackend.h"

class HidrawMonitor;

// The machine's HID devices through hidapi's hidraw build, with udev telling
// when a node comes or goes. The report lengths come from each device's
// report descriptor and are reported as the device declares them, longer
// than 65 bytes included: report buffers follow the device.
class HidapiBackend : public HidBackend {
    Q_OBJECT

public:
    explicit HidapiBackend(QObject* parent = nullptr);
    ~HidapiBackend() override;

    // One entry per hidraw node, even where hidapi lists a node once for
    // each of its top-level collections.
    QList<HidDeviceInfo> enumerate() override;
    std::unique_ptr<HidConnection> open(const QString& path) override;

private:
    HidrawMonitor* monitor_;
};
