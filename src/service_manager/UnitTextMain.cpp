// Writes the service's unit for a monitor path to standard output: how the
// package gets the same unit the service manager writes.

#include "ServiceUnit.h"

#include <QFile>

#include <cstdio>
#include <optional>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fputs("usage: ventaro_service_unit MONITOR_PATH WANTED_BY\n", stderr);
        return 2;
    }
    const std::optional<QString> text =
        ServiceUnitText(QFile::decodeName(argv[1]), QString::fromUtf8(argv[2]));
    if (!text) {
        std::fprintf(stderr, "systemd cannot run the monitor at %s\n", argv[1]);
        return 1;
    }
    const QByteArray bytes = text->toUtf8();
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size())
               ? 0
               : 1;
}
