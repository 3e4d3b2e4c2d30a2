/*
 * Builds the panel that shows the current readings above and the list of measurements below.
 * BuildValuePanel makes the frame and its column, then two helpers each append their part to that
 * column, so the order of the calls is the order on screen. The list is built on the history
 * object held in the widget struct, which must exist before this panel is made.
 */
#include "MainWidgets.h"
#include "RibbonKit.h"
#include "WindowAreas.h"
#include "monitor/display/MeasurementMemo.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel* newBoldLabel(QWidget* parent, const char* name, const QString& text) {
    QLabel* label = NewLabel(parent, name, text);
    // A copy is changed and set back, so only the weight differs from the font the label already
    // had.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

void addValueRow(QGridLayout* grid, int row, QLabel* name, QLabel* value) {
    grid->addWidget(name, row, 0);
    grid->addWidget(value, row, 1);
}

// Labels are made in pairs, a caption and its value. The value starts as a dash with its unit,
// since nothing has been measured at this point.
void buildValueLabels(QFrame* panel, QVBoxLayout* column, MainWidgets& w) {
    w.LblTemps = newBoldLabel(panel, "LblTemps", QStringLiteral("Temperatura:"));
    w.LblTemp = newBoldLabel(panel, "LblTemp", QStringLiteral("- °C"));
    w.LblRHs = newBoldLabel(panel, "LblRHs", QStringLiteral("Umidità:"));
    w.LblRH = newBoldLabel(panel, "LblRH", QStringLiteral("- %"));
    w.LblDPs = newBoldLabel(panel, "LblDPs", QStringLiteral("Punto di rugiada:"));
    w.LblDP = newBoldLabel(panel, "LblDP", QStringLiteral("- °C"));
    w.LbLTPs = newBoldLabel(panel, "LbLTPs", QStringLiteral("Temp percepita:"));
    w.LbLTP = newBoldLabel(panel, "LbLTP", QStringLiteral("- °C"));

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    addValueRow(grid, 0, w.LblTemps, w.LblTemp);
    addValueRow(grid, 1, w.LblRHs, w.LblRH);
    addValueRow(grid, 2, w.LblDPs, w.LblDP);
    addValueRow(grid, 3, w.LbLTPs, w.LbLTP);
    // The value column takes the spare width, so the caption column stays as narrow as its longest
    // text.
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
}

// The button shows an icon and no text, so the tooltip is what tells the user its purpose.
QToolButton* newMemoButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon,
                           const QString& hint) {
    auto* button = Named(new QToolButton(parent), name);
    button->setIcon(StandardIcon(icon));
    button->setFixedSize(25, 25);
    button->setToolTip(hint);
    return button;
}

void buildMemoRow(QFrame* panel, QVBoxLayout* column, MainWidgets& w) {
    // History is dereferenced here; BuildMainWindow sets it before it calls BuildValuePanel, and
    // that order must be kept.
    w.LogMemo = Named(new MeasurementMemo(*w.History, panel), "LogMemo");
    w.LogMemo->setToolTip(QStringLiteral("Temperature e Umidità misurate"));
    w.BtnVisualizzaLog = newMemoButton(panel, "BtnVisualizzaLog", QStyle::SP_FileDialogContentsView,
                                       QStringLiteral("Visualizza il log dei valori rilevati"));
    w.BtnClearLog = newMemoButton(panel, "BtnClearLog", QStyle::SP_DialogResetButton,
                                  QStringLiteral("Cancella il Log"));
    DisableUntilWired({w.BtnVisualizzaLog, w.BtnClearLog});

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(2);
    AddWidgets(buttons, {w.BtnVisualizzaLog, w.BtnClearLog});
    // Keeps the buttons at the top, level with the start of the list.
    buttons->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(w.LogMemo, 1);
    row->addLayout(buttons);
    // Stretch 1 against the value grid's 0 gives extra height to the list, so the readings stay
    // compact when the window grows.
    column->addLayout(row, 1);
}

} // namespace

void BuildValuePanel(QWidget* parent, MainWidgets& w) {
    w.PanelValori = Named(new QFrame(parent), "PanelValori");
    w.PanelValori->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(w.PanelValori);
    buildValueLabels(w.PanelValori, column, w);
    buildMemoRow(w.PanelValori, column, w);
}
