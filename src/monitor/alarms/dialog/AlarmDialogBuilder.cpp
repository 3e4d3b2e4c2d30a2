/*
 * Assembles the alarm dialog from three pages that each build their own controls. The pages'
 * pointer sets are copied into the one flat struct it returns, so callers reach a control without
 * knowing its page. The widgets hang in the dialog's QObject tree and live exactly as long as it
 * does.
 */
#include "AlarmDialogBuilder.h"

#include "AlarmDialogKit.h"

#include <QDialog>
#include <QVBoxLayout>

using namespace DialogKit;

AlarmDialogWidgets BuildAlarmDialog(QDialog* dialog) {
    AlarmDialogWidgets w;
    dialog->setWindowTitle(QStringLiteral("Imposta Allarme"));
    QTabWidget* pager = w.AdvOfficePager1 = Named(new QTabWidget(dialog), "AdvOfficePager1");
    w.AdvOfficePage1 = new AlarmsPage(pager);
    pager->addTab(w.AdvOfficePage1, QStringLiteral("Impostazioni Allarmi"));
    w.AdvOfficePage2 = new EmailPage(pager);
    pager->addTab(w.AdvOfficePage2, QStringLiteral("Impostazioni eMail"));
    w.AdvOfficePage3 = new SmsPage(pager);
    pager->addTab(w.AdvOfficePage3, QStringLiteral("SMS"));
    // Each cast selects one base part of w, so these assignments leave the pager, page and button
    // members as they are.
    static_cast<AlarmsPageWidgets&>(w) = w.AdvOfficePage1->widgets();
    static_cast<EmailPageWidgets&>(w) = w.AdvOfficePage2->widgets();
    static_cast<SmsPageWidgets&>(w) = w.AdvOfficePage3->widgets();
    w.OK = Named(new QPushButton(QStringLiteral("Salva Impostazioni"), dialog), "OK");
    w.OK->setDefault(true);
    w.OK->setToolTip(QStringLiteral("Salva le impostazioni e chiude la finestra"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(pager);
    layout->addWidget(w.OK, 0, Qt::AlignRight);
    return w;
}
