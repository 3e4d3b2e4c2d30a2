#pragma once

#include "HidReportDescriptor.h"
#include "platform/HidBackend.h"

#include <atomic>
#include <mutex>

struct hid_device_;

// An open hidraw node. hidapi keeps one error text per handle and replaces it
// on every read and write, so a read and a write must never run at the same
// moment: a lock takes them in turn. The design keeps them apart anyway (the
// UI thread writes while the read thread is stopped or waiting for it), so
// the lock is never held long.
class HidapiConnection : public HidConnection {
public:
    HidapiConnection(hid_device_* device, HidReportLengths lengths);
    ~HidapiConnection() override;

    HidapiConnection(const HidapiConnection&) = delete;
    HidapiConnection& operator=(const HidapiConnection&) = delete;

    // buffer becomes one input report long, zero-filled past what was read.
    // hidraw leaves out the report ID of a device without report IDs; a 0 is
    // put in its place so that every report starts with its ID.
    // hidapi can neither wake a blocked read nor hand out the node's file
    // descriptor, so a read without a deadline waits in short slices and looks
    // for an interruption between them.
    int read(QByteArray& buffer, int timeoutMs) override;
    void interruptRead() override { interrupted_ = true; }
    std::optional<HidError> write(const QByteArray& report) override;
    int inputReportLength() const override { return lengths_.input; }
    int outputReportLength() const override { return lengths_.output; }

private:
    int readSlice(QByteArray& buffer, int timeoutMs);
    int waitWithoutInput(int timeoutMs);

    hid_device_* device_;
    HidReportLengths lengths_;
    std::mutex ioLock_;
    std::atomic<bool> interrupted_{false};
};
