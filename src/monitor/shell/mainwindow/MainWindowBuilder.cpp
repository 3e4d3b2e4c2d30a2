#include "MainWindowBuilder.h"

#include "RibbonKit.h"
#include "RibbonPages.h"
#include "WindowAreas.h"
#include "common/widgets/OfficeStatusBar.h"
#include "monitor/display/ThermometerGauge.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QTabWidget>
#include <QVBoxLayout>

#include <qcustomplot.h>

namespace {

void buildRibbon(QWidget* parent, MainWidgets& w) {
    w.AdvToolBarPager1 = Named(new QTabWidget(parent), "AdvToolBarPager1");
    // The window is never narrower than the widest page of the ribbon needs
    // in the language shown, and grows when a switch lengthens the captions:
    // a ribbon given less squeezes its groups and cuts their captions.
    w.AdvToolBarPager1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QFont small = w.AdvToolBarPager1->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    w.AdvToolBarPager1->setFont(small);
    BuildAcquisizionePage(w.AdvToolBarPager1, w);
    BuildImpostazioniPage(w.AdvToolBarPager1, w);
    BuildGraficoPage(w.AdvToolBarPager1, w);
    BuildDispositivoPage(w.AdvToolBarPager1, w);
    BuildWebPage(w.AdvToolBarPager1, w);
    BuildHelpPage(w.AdvToolBarPager1, w);
    w.AdvToolBarPager1->setCurrentIndex(0);
}

// The chart takes the free height; below it the gauges, the value panel and
// the side bar share one row, so their tops stay aligned at any size.
void arrangeBody(QWidget* central, MainWidgets& w) {
    auto* readings = new QHBoxLayout;
    readings->addWidget(w.vrThermoMeterTemp);
    readings->addWidget(w.vrThermoMeterRH);
    readings->addWidget(w.PanelValori, 1);
    readings->addWidget(w.PanelLaterale);

    auto* body = new QVBoxLayout(central);
    body->setContentsMargins(4, 4, 4, 4);
    body->addWidget(w.AdvToolBarPager1);
    body->addWidget(w.Grafico, 1);
    body->addLayout(readings);
}

} // namespace

MainWidgets BuildMainWindow(QMainWindow* form, const Clock& clock) {
    MainWidgets w;
    form->setWindowTitle(QStringLiteral("Ventaro and Temperature Monitor"));

    auto* central = new QWidget(form);
    buildRibbon(central, w);
    w.History = new ReadingHistory(form);
    BuildChart(central, w);
    BuildGauges(central, w);
    BuildValuePanel(central, w);
    BuildSideBar(central, w);
    arrangeBody(central, w);
    form->setCentralWidget(central);

    w.AdvOfficeStatusBar1 = Named(new OfficeStatusBar(clock, form), "AdvOfficeStatusBar1");
    w.AdvOfficeStatusBar1->setPanelText(OfficeStatusBar::StatePanel,
                                        QStringLiteral("Stato: Disconnesso"));
    form->setStatusBar(w.AdvOfficeStatusBar1);

    BuildTray(form, w);
    BuildTimers(form, w);
    form->resize(1000, 700);
    return w;
}
