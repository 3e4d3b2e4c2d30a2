/*
 * Fills the ribbon page that controls how the chart looks: which series are shown and in what
 * colour, the vertical limits and the stretch of time on the horizontal axis. Each group is made
 * by its own builder, and the horizontal axis is split further into one function for each grid
 * row. The starting values set here are plain widget contents, and no connection to the chart is
 * made in this code. They have to agree with the chart's own defaults, such as the series colours.
 */
#include "MainWidgets.h"
#include "RibbonKit.h"
#include "RibbonPages.h"
#include "common/widgets/ColorSelector.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes a text-only button that stays pressed. It starts checked because the series it stands for
// is visible when the chart is built.
QToolButton* newSeriesToggle(QWidget* parent, const char* name, const QString& text) {
    auto* toggle = Named(new QToolButton(parent), name);
    toggle->setText(text);
    toggle->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toggle->setCheckable(true);
    toggle->setChecked(true);
    // Both toggles fill their column, so their colours line up.
    toggle->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return toggle;
}

// The same colour is stored twice, as the one behind the automatic choice and as the current one,
// so a new selector starts on its default.
ColorSelector* newColorSelector(QWidget* parent, const char* name, const QColor& color) {
    auto* selector = Named(new ColorSelector(parent), name);
    selector->setAutomaticColor(color);
    selector->setColor(color);
    return selector;
}

// Lays out one row for each series, with the toggle in column 0 and its colour in column 1.
void buildSeriesColumn(QGroupBox* group, MainWidgets& w) {
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    // The toggles' column is never narrower than designed, and wider where
    // a caption needs it.
    grid->setColumnMinimumWidth(0, 90);
    w.chkTemp = newSeriesToggle(group, "chkTemp", QStringLiteral("Temperatura"));
    w.chkTemp->setToolTip(QStringLiteral("Mostra/Nascondi la serie della temperatura"));
    // The blanks line the word up with the one above in the designed font.
    w.chkRH = newSeriesToggle(group, "chkRH", QStringLiteral("       Umidità"));
    w.chkRH->setToolTip(QStringLiteral("Mostra/Nascondi la serie dell'umidità"));
    // Red here and blue below repeat the pens given to Series1 and Series2 in ChartArea.cpp. If
    // only one side is changed, the selector shows a colour the curve doesn't have.
    w.ColorTemp = newColorSelector(group, "ColorTemp", Qt::red);
    w.ColorTemp->setToolTip(QStringLiteral("Colore della serie della temperatura"));
    w.ColorRH = newColorSelector(group, "ColorRH", Qt::blue);
    w.ColorRH->setToolTip(QStringLiteral("Colore della serie dell'umidità"));
    grid->addWidget(w.chkTemp, 0, 0);
    grid->addWidget(w.ColorTemp, 0, 1);
    grid->addWidget(w.chkRH, 1, 0);
    grid->addWidget(w.ColorRH, 1, 1);
    // Row 2 holds no widget. It takes the spare height, so the two rows above stay close together
    // at the top.
    grid->setRowStretch(2, 1);
    // The grid is made without a parent and gets its owner only here. The toggles and selectors
    // already belong to the group, which is the parent widget of this column too.
    AddRibbonColumn(group)->addLayout(grid);
}

// The three chart controls are added before the series column, so the calls that extend the group
// run in that order.
void buildChartGroup(QWidget* page, MainWidgets& w) {
    QGroupBox* group = w.AdvToolBarGrafico =
        AddRibbonGroup(page, "AdvToolBarGrafico", QStringLiteral("Grafico"));
    w.Abilitato2 = AddRibbonToggle(group, "Abilitato2", QStringLiteral("Grafico ON/OFF"),
                                   QStyle::SP_DialogApplyButton, true);
    w.Abilitato2->setToolTip(QStringLiteral("Abilita/Disabilita grafico"));
    w.Svuota1 = AddRibbonButton(group, "Svuota1", QStringLiteral("Svuota"), QStyle::SP_TrashIcon);
    w.Svuota1->setToolTip(QStringLiteral("Ripulisce (azzera) il grafico"));
    w.DrawAll = AddRibbonToggle(group, "DrawAll", QStringLiteral("Rendering veloce"),
                                QStyle::SP_MediaSeekForward, false);
    w.DrawAll->setToolTip(QStringLiteral("Abilita/Disabilita rendering veloce del grafico"));
    buildSeriesColumn(group, w);
}

// The limits start at 0 and 60, the same range as the temperature gauge in Gauges.cpp. Each grid
// row holds a caption, a field and its unit, which lines the fields up under each other.
void buildVerticalAxisGroup(QWidget* page, MainWidgets& w) {
    QGroupBox* group = w.AdvToolBarAsseV =
        AddRibbonGroup(page, "AdvToolBarAsseV", QStringLiteral("Asse Verticale"));
    w.AsseVertAutomatico = AddRibbonToggle(
        group, "AsseVertAutomatico", QStringLiteral("Automatico"), QStyle::SP_BrowserReload, true);
    w.AsseVertAutomatico->setToolTip(QStringLiteral("Scala verticale automatica"));

    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    w.LblAyMin = NewLabel(group, "LblAyMin", QStringLiteral("Min"));
    w.AyMin = NewEdit(group, "AyMin", QStringLiteral("0"), 50);
    w.AyMin->setToolTip(QStringLiteral("Valore minimo dell'asse verticale"));
    w.Label12 = NewLabel(group, "Label12", QStringLiteral("°C"));
    w.LblAyMax = NewLabel(group, "LblAyMax", QStringLiteral("Max"));
    w.AyMax = NewEdit(group, "AyMax", QStringLiteral("60"), 50);
    w.AyMax->setToolTip(QStringLiteral("Valore massimo dell'asse verticale"));
    w.Label15 = NewLabel(group, "Label15", QStringLiteral("°C"));
    grid->addWidget(w.LblAyMin, 0, 0);
    grid->addWidget(w.AyMin, 0, 1);
    grid->addWidget(w.Label12, 0, 2);
    grid->addWidget(w.LblAyMax, 1, 0);
    grid->addWidget(w.AyMax, 1, 1);
    grid->addWidget(w.Label15, 1, 2);
    grid->setRowStretch(2, 1);
    AddRibbonColumn(group)->addLayout(grid);
}

// Fills grid row 0 with the choice of a recent span. An empty combo box selects its first item
// when items are added, so the starting choice reads as 30 and "sec", the last 30 seconds.
void buildSpanRow(QGroupBox* group, QGridLayout* grid, MainWidgets& w) {
    w.AsseOrizSec = Named(new QRadioButton(QStringLiteral("Ultimi secondi"), group), "AsseOrizSec");
    w.AsseOrizSec->setChecked(true);
    w.AsseOrizSec->setToolTip(QStringLiteral("Mostra gli ultimi secondi, minuti od ore"));
    w.AxValore = NewEdit(group, "AxValore", QStringLiteral("30"), 50);
    w.AxValore->setToolTip(QStringLiteral("Durata del tempo mostrato"));
    w.AxValoreMisura = Named(new QComboBox(group), "AxValoreMisura");
    w.AxValoreMisura->addItems(
        {QStringLiteral("sec"), QStringLiteral("min"), QStringLiteral("ore")});
    w.AxValoreMisura->setToolTip(QStringLiteral("Unità della durata"));
    grid->addWidget(w.AsseOrizSec, 0, 0);
    grid->addWidget(w.AxValore, 0, 1);
    // The combo box spans columns 2 and 3, since the percent row below reaches as far as column 3.
    // The left alignment keeps it at its natural width instead of stretching it over both.
    grid->addWidget(w.AxValoreMisura, 0, 2, 1, 2, Qt::AlignLeft);
}

// Fills grid row 1 with the choice of a part of the acquisition, starting at 0 to 100 percent,
// which is all of it. This radio button and AsseOrizSec exclude each other because they have the
// same parent widget; moving one into another container would let both be checked.
void buildPercentRow(QGroupBox* group, QGridLayout* grid, MainWidgets& w) {
    w.AsseOrizPerc = Named(new QRadioButton(QStringLiteral("Percentuale"), group), "AsseOrizPerc");
    w.AsseOrizPerc->setToolTip(
        QStringLiteral("Mostra una parte dell'acquisizione, in percentuale della sua durata"));
    w.LblAxMin = NewLabel(group, "LblAxMin", QStringLiteral("Min"));
    w.AxMin = NewEdit(group, "AxMin", QStringLiteral("0"), 40);
    w.AxMin->setToolTip(QStringLiteral("Inizio del tempo mostrato, in percentuale"));
    w.LblAxMinPerc = NewLabel(group, "LblAxMinPerc", QStringLiteral("%"));
    w.LblAxMax = NewLabel(group, "LblAxMax", QStringLiteral("Max"));
    w.AxMax = NewEdit(group, "AxMax", QStringLiteral("100"), 40);
    w.AxMax->setToolTip(QStringLiteral("Fine del tempo mostrato, in percentuale"));
    w.LblAxMaxPerc = NewLabel(group, "LblAxMaxPerc", QStringLiteral("%"));

    // The six small widgets get a row layout of their own. Placed straight into the grid, they
    // would need more columns and their widths would be tied to those of the span row.
    auto* limits = new QHBoxLayout;
    limits->setSpacing(2);
    AddWidgets(limits, {w.LblAxMin, w.AxMin, w.LblAxMinPerc, w.LblAxMax, w.AxMax, w.LblAxMaxPerc});
    grid->addWidget(w.AsseOrizPerc, 1, 0);
    grid->addLayout(limits, 1, 1, 1, 3);
}

// Both row builders write into this one grid, so their row numbers, 0 and 1, must stay different.
// Row 2 again takes the spare height.
void buildHorizontalAxisGroup(QWidget* page, MainWidgets& w) {
    QGroupBox* group = w.AdvToolBarAsseO =
        AddRibbonGroup(page, "AdvToolBarAsseO", QStringLiteral("Asse Orizzontale"));
    w.AsseOrizAutomatico = AddRibbonToggle(
        group, "AsseOrizAutomatico", QStringLiteral("Automatico"), QStyle::SP_BrowserReload, true);
    w.AsseOrizAutomatico->setToolTip(QStringLiteral("Scala orizzontale automatica"));

    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    buildSpanRow(group, grid, w);
    buildPercentRow(group, grid, w);
    grid->setRowStretch(2, 1);
    AddRibbonColumn(group)->addLayout(grid);
}

} // namespace

// Of the page's controls only the button that empties the chart goes through DisableUntilWired;
// the toggles, fields and radio buttons are not in the list.
void BuildGraficoPage(QTabWidget* pager, MainWidgets& w) {
    w.AdvPageGrafico = AddRibbonPage(pager, "AdvPageGrafico", QStringLiteral("Grafico"));
    buildChartGroup(w.AdvPageGrafico, w);
    buildVerticalAxisGroup(w.AdvPageGrafico, w);
    buildHorizontalAxisGroup(w.AdvPageGrafico, w);
    DisableUntilWired({w.Svuota1});
}
