#pragma once

#include <QByteArray>

// Report descriptors shaped like those of real devices.
namespace SampleDescriptors {

// A vendor-defined sensor: 64 data bytes in and out, no report IDs.
inline QByteArray sensor() {
    return QByteArray::fromHex("06A0FF 0901 A101"
                               "  0902 1500 26FF00 7508 9540 8102"
                               "  0903 9102"
                               "C0");
}

// A keyboard's boot descriptor: 8 input bytes, 1 output byte for the LEDs.
inline QByteArray keyboard() {
    return QByteArray::fromHex("0501 0906 A101"
                               "  0507 19E0 29E7 1500 2501 7501 9508 8102"
                               "  9501 7508 8101"
                               "  9505 7501 0508 1901 2905 9102"
                               "  9501 7503 9101"
                               "  9506 7508 1500 2565 0507 1900 2965 8100"
                               "C0");
}

// Two top-level collections with report IDs: a mouse (ID 1, 4 input bytes)
// and a consumer control (ID 2, 2 input bytes) with vendor output reports
// of 32 bytes (ID 3) and 8 bytes (ID 4).
inline QByteArray mouseAndConsumer() {
    return QByteArray::fromHex("0501 0902 A101 8501 0901 A100"
                               "  0509 1901 2903 1500 2501 9503 7501 8102"
                               "  9501 7505 8101"
                               "  0501 0930 0931 0938 1581 257F 7508 9503 8106"
                               "C0 C0"
                               "050C 0901 A101 8502"
                               "  1500 26FF03 1900 2AFF03 7510 9501 8100"
                               "  8503 06A0FF 0901 7508 9520 9102"
                               "  8504 0902 9508 9102"
                               "C0");
}

} // namespace SampleDescriptors
