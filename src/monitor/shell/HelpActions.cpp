#include "HelpActions.h"

#include "BuildSettings.h"
#include "common/lang/Languages.h"
#include "common/log/DiagnosticLog.h"
#include "monitor/shell/MainStrings.h"
#include "platform/DataFolders.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// One manual is shipped; a Spanish user is better served by it than by none.
QStringList manualNames(int language) {
    const QString shipped = QStringLiteral("manuale.pdf");
    if (language == Language::Spanish)
        return {QStringLiteral("manual_es.pdf"), shipped};
    return {shipped};
}

// Where the manual is looked for in that language, in order.
QStringList manualPlaces(int language) {
    // Beside the program, where the package puts it, then the working
    // folder, where it was always looked for.
    const QDir folders[] = {QDir(DataFolders::programDir()), QDir::current()};
    QStringList places;
    for (const QString& name : manualNames(language)) {
        for (const QDir& folder : folders)
            places.append(folder.absoluteFilePath(name));
    }
    return places;
}

} // namespace

HelpActions::HelpActions(Shell& shell, Prompts& prompts, const MainStrings& strings,
                         std::function<int()> activeLanguage, QObject* parent)
    : QObject(parent)
    , shell_(shell)
    , prompts_(prompts)
    , strings_(strings)
    , activeLanguage_(std::move(activeLanguage)) {}

void HelpActions::Guida1Click() {
    if (!shell_.hasApplicationFor(QStringLiteral("application/pdf"))) {
        inform(strings_.strsInstallaPDF);
        return;
    }
    const QStringList places = manualPlaces(activeLanguage_());
    const auto found = std::find_if(places.begin(), places.end(),
                                    [](const QString& place) { return QFileInfo(place).isFile(); });
    if (found == places.end()) {
        reportMissingManual(places);
        return;
    }
    shell_.open(*found);
    WriteLog(QStringLiteral("open ") + *found);
}

// Named is the first place looked at: where the package puts the manual.
void HelpActions::reportMissingManual(const QStringList& places) {
    WriteLog(QStringLiteral("manual missing: ") + places.join(QStringLiteral(", ")));
    prompts_.notice(
        Prompts::Icon::Information, QCoreApplication::applicationName(),
        strings_.display.strsFileNonTrovato.arg(QDir::toNativeSeparators(places.first())));
}

void HelpActions::Guidainlinea1Click() {
    inform(strings_.strsGetHelp);
}

void HelpActions::Contatti1Click() {
    shell_.open(QStringLiteral("mailto:") + QString::fromUtf8(Build::SupportEmail));
}

void HelpActions::AdvBtnWebClick() {
    shell_.open(QString::fromUtf8(Build::WebSite));
}

void HelpActions::inform(const QString& text) {
    prompts_.message(Prompts::Icon::Information, QCoreApplication::applicationName(), text);
}
