// The entry point of every benchmark: offscreen, in a scratch folder of its
// own, so that a benchmark never touches the user's settings or log.

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    QTemporaryDir scratch;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "VENTARO_DATA_DIR"})
        qputenv(name, scratch.filePath(QLatin1String(name)).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
