#pragma once

#include <QByteArrayView>

// The report lengths a HID report descriptor declares. Each length counts the
// report ID byte, which a device without report IDs still takes as a leading
// 0 on writes, so a caller sizes its buffers the same way in both cases.
struct HidReportLengths {
    int input = 0;         // longest input report; 0 when the device has none
    int output = 0;        // longest output report; 0 when the device has none
    bool numbered = false; // the reports carry a report ID byte
};

// Sums Report Size × Report Count over the Input and Output main items of
// each report ID and keeps the longest report per direction. A truncated
// descriptor yields what its complete items declare.
HidReportLengths reportLengthsOf(QByteArrayView descriptor);
