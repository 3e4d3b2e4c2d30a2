#include "HelpActions.h"

#include "BuildSettings.h"
#include "common/lang/Languages.h"
#include "common/log/DiagnosticLog.h"
#include "monitor/shell/MainStrings.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDir>

HelpActions::HelpActions(Shell& shell, Prompts& prompts, const MainStrings& strings,
                         std::function<int()> activeLanguage, QObject* parent)
    : QObject(parent)
    , shell_(shell)
    , prompts_(prompts)
    , strings_(strings)
    , activeLanguage_(std::move(activeLanguage)) {}

QString HelpActions::manualFileName(int language) {
    return language == Language::Spanish ? QStringLiteral("manual_es.pdf")
                                         : QStringLiteral("manuale.pdf");
}

void HelpActions::Guida1Click() {
    if (!shell_.hasApplicationFor(QStringLiteral("application/pdf"))) {
        inform(strings_.strsInstallaPDF);
        return;
    }
    // The manual lies beside the program's working folder, as shipped.
    const QString name = manualFileName(activeLanguage_());
    shell_.open(QDir::current().absoluteFilePath(name));
    WriteLog(QStringLiteral("open ") + name);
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
