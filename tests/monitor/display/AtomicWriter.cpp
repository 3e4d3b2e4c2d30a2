// Writes one kind of file over and over through the program's own writer and
// prints each generation's number once it is complete, until it is killed.
// Arguments: the kind ("log", "settings" or "bitmap"), the file, the first
// generation's number.

#include "FakeClock.h"
#include "WriterGenerations.h"
#include "common/log/DiagnosticLog.h"
#include "monitor/display/BitmapFile.h"
#include "monitor/display/MeasurementLogFile.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

bool Write(const QString& kind, const QString& path, int g) {
    using namespace WriterGenerations;
    if (kind == QStringLiteral("log"))
        return !ReplaceLogFile(path, LogHeader(g),
                               {quint64(g), 1, [g](qint64, qint64) { return LogLines(g); }});
    if (kind == QStringLiteral("bitmap"))
        return WriteBitmapFile(path, Bitmap(g)).isEmpty();
    const auto key = SettingsStore(path).open();
    if (!key)
        return false;
    key->writeText(QStringLiteral("generation"), QString::number(g));
    key->writeText(QStringLiteral("payload"), Payload(g));
    return key->sync();
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4)
        return 2;
    const FakeClock clock;
    InitLog({QStringLiteral("[writer] "), QString(), &clock});
    for (int g = arguments[3].toInt();; ++g) {
        if (!Write(arguments[1], arguments[2], g))
            return 1;
        std::printf("%d\n", g);
        std::fflush(stdout);
    }
}
