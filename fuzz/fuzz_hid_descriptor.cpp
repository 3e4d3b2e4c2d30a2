// A HID report descriptor as the kernel hands it over from the device.

#include "FuzzSupport.h"
#include "monitor/sensor/hidapi/HidReportDescriptor.h"

namespace {

// A report of the kernel's largest size, plus the report ID byte.
constexpr int LongestReport = 16384 + 1;

bool InRange(int length) {
    return length >= 0 && length <= LongestReport;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray descriptor = Bytes(data, size);
    const HidReportLengths whole = reportLengthsOf(descriptor);
    Require(InRange(whole.input) && InRange(whole.output),
            "report lengths stay within what the kernel accepts");

    // Items only ever add to a report, so a truncated descriptor never
    // declares more than the whole one.
    const HidReportLengths start = reportLengthsOf(QByteArrayView(descriptor).first(size / 2));
    Require(start.input <= whole.input && start.output <= whole.output,
            "a truncated descriptor declares no longer reports");
    Require(!start.numbered || whole.numbered, "report IDs stay declared");
    return 0;
}
