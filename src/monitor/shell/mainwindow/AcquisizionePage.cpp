/*
 * Fills the ribbon page that prints and exports the chart, starts and stops the acquisition and
 * handles the log. One public function adds the page to the tab widget and passes it to a builder
 * for each group. The builders store the pointers of what they make in the shared MainWidgets,
 * through which the rest of the window reaches them. No signal is connected here, only texts,
 * icons and starting values are set.
 */
#include "MainWidgets.h"
#include "RibbonKit.h"
#include "RibbonPages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The group is stored in w first because both buttons are built on that pointer. With the steps
// swapped they would get whatever w held before, null at the start.
void buildChartGroup(QWidget* page, MainWidgets& w) {
    w.AdvToolBarStampa = AddRibbonGroup(page, "AdvToolBarStampa", QStringLiteral("Grafico"));
    w.AdvBtnStampa = AddRibbonButton(w.AdvToolBarStampa, "AdvBtnStampa", QStringLiteral("Stampa"),
                                     QStyle::SP_FileDialogDetailedView);
    w.AdvBtnStampa->setToolTip(
        QStringLiteral("Anteprima e Stampa grafico delle Temperature/Umidità"));
    w.AdvBtnEsporta = AddRibbonButton(w.AdvToolBarStampa, "AdvBtnEsporta",
                                      QStringLiteral("Esporta"), QStyle::SP_DialogSaveButton);
    w.AdvBtnEsporta->setToolTip(QStringLiteral("Esporta il grafico in formato .bmp"));
}

void buildAcquisitionGroup(QWidget* page, MainWidgets& w) {
    w.AdvToolBarAcquisizione =
        AddRibbonGroup(page, "AdvToolBarAcquisizione", QStringLiteral("Acquisizione"));
    w.Inizia1 = AddRibbonButton(w.AdvToolBarAcquisizione, "Inizia1", QStringLiteral("Inizia"),
                                QStyle::SP_MediaPlay);
    w.Inizia1->setToolTip(QStringLiteral("Inizia l'acquisizione dal sensore"));
    w.Termina1 = AddRibbonButton(w.AdvToolBarAcquisizione, "Termina1", QStringLiteral("Termina"),
                                 QStyle::SP_MediaStop);
    w.Termina1->setToolTip(QStringLiteral("Termina l'acquisizione"));
}

// Stacks three rows in one column: the check box, the period with its unit and file button, and
// the text that sums the period up. The widgets are children of the group from the start, and the
// layouts only place them.
void buildAutoSaveColumn(QGroupBox* group, MainWidgets& w) {
    QVBoxLayout* column = AddRibbonColumn(group);
    w.chkAutoSaveLog =
        Named(new QCheckBox(QStringLiteral("Salva automaticamente"), group), "chkAutoSaveLog");
    w.chkAutoSaveLog->setToolTip(
        QStringLiteral("Salva automaticamente il log a intervalli regolari"));
    column->addWidget(w.chkAutoSaveLog);

    // This row has no parent until column->addLayout takes it over at the end. Without that call
    // the row would leak and its widgets would stay unplaced.
    auto* period = new QHBoxLayout;
    w.LblOgni = NewLabel(group, "LblOgni", QStringLiteral("ogni"));
    w.EditAutoSaveLog = NewEdit(group, "EditAutoSaveLog", QStringLiteral("1"), 40);
    w.EditAutoSaveLog->setToolTip(
        QStringLiteral("Intervallo del salvataggio automatico, in minuti"));
    w.LblMinuti = NewLabel(group, "LblMinuti", QStringLiteral("min."));
    w.AdvGlowButton1 = Named(new QToolButton(group), "AdvGlowButton1");
    w.AdvGlowButton1->setText(QStringLiteral("..."));
    w.AdvGlowButton1->setToolTip(
        QStringLiteral("Scegli il nome del file di log salvato automaticamente"));
    AddWidgets(period, {w.LblOgni, w.EditAutoSaveLog, w.LblMinuti, w.AdvGlowButton1});
    period->addStretch(1);
    column->addLayout(period);

    // The starting text is fixed and repeats the "1" in EditAutoSaveLog, so a new default has to
    // be written in both places.
    w.LblAutoSaveTime = NewLabel(group, "LblAutoSaveTime", QStringLiteral("[ 1m ]"));
    column->addWidget(w.LblAutoSaveTime);
}

void buildLogGroup(QWidget* page, MainWidgets& w) {
    w.AdvToolBarLog = AddRibbonGroup(page, "AdvToolBarLog", QStringLiteral("LOG"));
    w.AdvBtnVisualizzaStampa =
        AddRibbonButton(w.AdvToolBarLog, "AdvBtnVisualizzaStampa", QStringLiteral("Visualizza"),
                        QStyle::SP_FileDialogContentsView);
    w.AdvBtnVisualizzaStampa->setToolTip(
        QStringLiteral("Apre il file di log (autosave) delle Temperature/Umidità"));
    w.AdvBtnSalva =
        AddRibbonButton(w.AdvToolBarLog, "AdvBtnSalva", QStringLiteral("Salva con nome..."),
                        QStyle::SP_DialogSaveButton);
    w.AdvBtnSalva->setToolTip(
        QStringLiteral("Salva log delle Temperature/Umidità su file di testo"));
    buildAutoSaveColumn(w.AdvToolBarLog, w);
}

} // namespace

// The page has to exist before the builders run, since each is handed its pointer by value. The
// closing list names the page's seven tool buttons; the autosave check box and period field are
// not in it.
void BuildAcquisizionePage(QTabWidget* pager, MainWidgets& w) {
    w.AdvPageAcquisizione =
        AddRibbonPage(pager, "AdvPageAcquisizione", QStringLiteral("Acquisizione"));
    buildChartGroup(w.AdvPageAcquisizione, w);
    buildAcquisitionGroup(w.AdvPageAcquisizione, w);
    buildLogGroup(w.AdvPageAcquisizione, w);

    // Start and stop wait for a sensor.
    DisableUntilWired({w.AdvBtnStampa, w.AdvBtnEsporta, w.Inizia1, w.Termina1,
                       w.AdvBtnVisualizzaStampa, w.AdvBtnSalva, w.AdvGlowButton1});
}
