// Plays weeks of one reading a second through the monitor's window and
// prints what the run cost and whether every alarm e-mail arrived:
//   ventaro_soak [--days N]      (30 days by default)
// The days run on a stepped clock, 15 to 30 seconds of a 2-core machine's
// time each; everything the monitor writes goes to a scratch folder removed
// at the end. Exits with 1 when an e-mail is missing or the window died,
// with 2 on a wrong argument.

#include "ScratchEnvironment.h"
#include "Soak.h"
#include "SoakReport.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

namespace {

constexpr int DefaultDays = 30;

std::optional<int> DaysAsked(const QApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Plays simulated days of readings through the monitor's window."));
    parser.addHelpOption();
    const QCommandLineOption days(
        QStringLiteral("days"),
        QStringLiteral("Simulated days to play (%1 by default).").arg(DefaultDays),
        QStringLiteral("N"), QString::number(DefaultDays));
    parser.addOption(days);
    parser.process(app);
    bool ok = false;
    const int asked = parser.value(days).toInt(&ok);
    return ok && asked > 0 ? std::optional<int>(asked) : std::nullopt;
}

void Print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char** argv) {
    const ScratchEnvironment scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "ventaro_soak: no scratch folder for the run\n");
        return 1;
    }
    QApplication app(argc, argv);
    const std::optional<int> days = DaysAsked(app);
    if (!days) {
        std::fprintf(stderr, "ventaro_soak: --days takes a whole number of days above 0\n");
        return 2;
    }
    Soak soak(*days);
    QString error;
    if (!soak.start(&error)) {
        Print(stderr, QStringLiteral("ventaro_soak: ") + error + QLatin1Char('\n'));
        return 1;
    }
    soak.play([](const SoakFigures& figures) { Print(stderr, ProgressLine(figures)); });
    const SoakFigures figures = soak.figures();
    Print(stdout, Summary(figures) + QLatin1Char('\n'));
    return figures.passed() ? 0 : 1;
}
