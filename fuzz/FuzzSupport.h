#pragma once

// What the fuzz targets share: a broken property ends the run, so libFuzzer
// keeps the input and the replay test fails on it; multi-part inputs are cut
// at NUL bytes.

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

inline void Require(bool holds, const char* property) {
    if (holds)
        return;
    std::fprintf(stderr, "Property broken: %s\n", property);
    std::abort();
}

inline QByteArray Bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Exactly `count` parts: the last one keeps any further NUL bytes, missing
// parts are empty.
inline QList<QByteArray> Parts(const uint8_t* data, size_t size, int count) {
    QList<QByteArray> parts;
    const QByteArray input = Bytes(data, size);
    qsizetype start = 0;
    while (parts.size() < count - 1) {
        const qsizetype end = input.indexOf('\0', start);
        if (end < 0)
            break;
        parts.append(input.mid(start, end - start));
        start = end + 1;
    }
    parts.append(input.mid(start));
    while (parts.size() < count)
        parts.append(QByteArray());
    return parts;
}
