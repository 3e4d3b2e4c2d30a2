/*
 * Turns the chart page's switches, limit edits and colours into visible series, axis ranges and
 * pens, and handles full screen, printing and export. Handlers change the plot and then queue a
 * redraw; just before drawing, beforeReplot runs scaleAutomaticAxes, so automatic axes are fitted
 * to the data of that moment. Ranges set by this code are changed with applyingLimits_ raised. A
 * range change without it counts as the user's drag or zoom and holds that axis against automatic
 * scaling until its automatic switch is clicked or runAxisToggles runs.
 */
#include "HistoryChart.h"

#include "AxisLimitRules.h"
#include "BitmapFile.h"
#include "ChartMarksTip.h"
#include "ChartPrint.h"
#include "ChartRedraw.h"
#include "ChartTexts.h"
#include "DisplaySettingsGroup.h"
#include "DisplayStrings.h"
#include "DisplayWidgets.h"
#include "TimeWindow.h"
#include "common/log/DiagnosticLog.h"
#include "common/settings/MonitorValues.h"
#include "common/settings/SettingsStore.h"
#include "common/settings/StoredColor.h"
#include "common/text/TypingRules.h"
#include "common/widgets/ControlValues.h"
#include "common/widgets/EditKeyFilter.h"
#include "monitor/sensor/Reading.h"
#include "monitor/sensor/SensorLinkState.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <algorithm>
#include <optional>

namespace {

// The values of the series shown on `axis`, none when they have none.
std::optional<QCPRange> ShownValues(const QCPAxis& axis) {
    std::optional<QCPRange> values;
    for (QCPAbstractPlottable* series : axis.plottables()) {
        bool found = false;
        // A hidden series is skipped, so it cannot stretch the axis for a line nobody sees.
        const QCPRange range = series->realVisibility() ? series->getValueRange(found) : QCPRange();
        if (!found)
            continue;
        // The ranges are merged into one that covers them: 18 to 22 and 40 to 55 give 18 to 55.
        values = values ? QCPRange(std::min(values->lower, range.lower),
                                   std::max(values->upper, range.upper))
                        : range;
    }
    return values;
}

constexpr char TitleProperty[] = "title";
constexpr char FileTypeProperty[] = "fileType";

// Sets a text that a rule has settled, without running the edit's change
// handler again.
void showText(QLineEdit* edit, const QString& text) {
    // Setting even an equal text would drop the selection and the undo history, so an unchanged
    // edit is left alone.
    if (edit->text() == text)
        return;
    // The blocker silences every listener of the edit, so the caller has to apply the new limits
    // to the axis itself.
    const QSignalBlocker blocker(edit);
    edit->setText(text);
}

void moveCaretToEnd(QLineEdit* edit) {
    edit->setCursorPosition(int(edit->text().size()));
}

} // namespace

HistoryChart::HistoryChart(const DisplayWidgets& widgets, const SensorLinkState& sensor,
                           const DisplayStrings& strings, const SettingsStore& store,
                           Prompts& prompts, const Clock& clock, QObject* parent)
    : QObject(parent)
    , w_(widgets)
    , sensor_(sensor)
    , strings_(strings)
    , store_(store)
    , prompts_(prompts)
    , clock_(clock)
    , chartPreviewer1_(new QObject(this))
    , saveDialogBmp_(new QObject(this)) {
    chartPreviewer1_->setObjectName(QStringLiteral("ChartPreviewer1"));
    // The window title and the file type are kept as properties and read back at each print or
    // export, so a property changed later takes effect the next time.
    chartPreviewer1_->setProperty(TitleProperty, QStringLiteral("Ventaro - Anteprima di Stampa"));
    saveDialogBmp_->setObjectName(QStringLiteral("SaveDialogBmp"));
    saveDialogBmp_->setProperty(FileTypeProperty, QStringLiteral("File immagine (.bmp)"));
    new ChartMarksTip(w_.Grafico, {w_.Series1, w_.Series2});
    w_.Grafico->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    w_.Grafico->installEventFilter(this);
    // Called directly because wireControls has not connected the switch yet; without it the series
    // would not take over the switch's initial state.
    DrawAllClick();
    wireControls();
    installKeyFilters();
}

void HistoryChart::wireControls() {
    // Unlike onClick below, this also enables the button, so these actions become available only
    // once a handler stands behind them.
    const auto wire = [this](QAbstractButton* button, void (HistoryChart::*action)()) {
        connect(button, &QAbstractButton::clicked, this, action);
        button->setEnabled(true);
    };
    wire(w_.Svuota1, &HistoryChart::Svuota1Click);
    wire(w_.AdvBtnStampa, &HistoryChart::AdvBtnStampaClick);
    wire(w_.AdvBtnEsporta, &HistoryChart::AdvBtnEsportaClick);
    const auto onClick = [this](QAbstractButton* button, void (HistoryChart::*action)()) {
        connect(button, &QAbstractButton::clicked, this, action);
    };
    onClick(w_.btnFullScreen, &HistoryChart::btnFullScreenClick);
    for (const auto& [button, name] : {std::pair{w_.chkTemp, MonitorValues::GraficoTemp},
                                       std::pair{w_.chkRH, MonitorValues::GraficoRH},
                                       std::pair{w_.AsseVertAutomatico, MonitorValues::AsseVAuto},
                                       std::pair{w_.AsseOrizAutomatico, MonitorValues::AsseOAuto}})
        StoreOnClick(button, store_, name);
    // These four follow clicked, which setChecked does not emit. Code that sets them, such as the
    // settings read, must therefore be followed by runAxisToggles or applyAxisLimits.
    onClick(w_.AsseVertAutomatico, &HistoryChart::AsseVertAutomaticoClick);
    onClick(w_.AsseOrizAutomatico, &HistoryChart::AsseOrizAutomaticoClick);
    onClick(w_.AsseOrizSec, &HistoryChart::AsseOrizSecClick);
    onClick(w_.AsseOrizPerc, &HistoryChart::AsseOrizPercClick);
    // The series follow their switches however these are set: by a click,
    // the settings read or the device selection.
    connect(w_.DrawAll, &QAbstractButton::toggled, this, &HistoryChart::DrawAllClick);
    connect(w_.chkTemp, &QAbstractButton::toggled, this, &HistoryChart::chkTempClick);
    connect(w_.chkRH, &QAbstractButton::toggled, this, &HistoryChart::chkRHClick);
    // Text set by the settings read or the unit switch counts as a change too.
    connect(w_.AyMin, &QLineEdit::textChanged, this, &HistoryChart::AyMinChange);
    connect(w_.AyMax, &QLineEdit::textChanged, this, &HistoryChart::AyMaxChange);
    connect(w_.AxValore, &QLineEdit::textChanged, this, &HistoryChart::AxValoreChange);
    connect(w_.AxMin, &QLineEdit::textChanged, this, &HistoryChart::AxMinChange);
    connect(w_.AxMax, &QLineEdit::textChanged, this, &HistoryChart::AxMaxChange);
    connect(w_.AxValoreMisura, &QComboBox::currentIndexChanged, this,
            &HistoryChart::AxValoreMisuraChange);
    wireColorSelector(w_.ColorTemp, &HistoryChart::ColorTempSelectColor);
    wireColorSelector(w_.ColorRH, &HistoryChart::ColorRHSelectColor);
    connect(w_.Grafico, &QCustomPlot::mouseDoubleClick, this, &HistoryChart::GraficoDblClick);
    // The signal comes at the start of a replot, so ranges changed in the slot are already used by
    // that same drawing and need no further one.
    connect(w_.Grafico, &QCustomPlot::beforeReplot, this, &HistoryChart::scaleAutomaticAxes);
    holdAxisDraggedByUser(w_.Grafico->xAxis, xHeld_);
    holdAxisDraggedByUser(w_.Grafico->yAxis, yHeld_);
}

void HistoryChart::wireColorSelector(ColorSelector* selector,
                                     void (HistoryChart::*select)(const QColor&)) {
    connect(selector, &ColorSelector::colorSelected, this, select);
    connect(selector, &ColorSelector::moreColorsRequested, this, [this, selector, select] {
        const QColor chosen = prompts_.chooseColor(selector->color());
        // An invalid colour is what a cancelled choice gives; selector, series and stored value
        // then stay as they are.
        if (!chosen.isValid())
            return;
        selector->setColor(chosen);
        (this->*select)(chosen);
    });
}

void HistoryChart::installKeyFilters() {
    for (QLineEdit* edit : {w_.AyMin, w_.AyMax})
        new EditKeyFilter(edit, &ControlloKeyPressDecimale);
    // The rule for these edits looks at the typed character alone, so the lambda drops the text
    // that the filter passes along.
    for (QLineEdit* edit : {w_.AxValore, w_.AxMin, w_.AxMax})
        new EditKeyFilter(edit,
                          [](QChar typed, const QString&) { return ControlloKeyPress(typed); });
}

// The flag is captured by reference and written long after this call returns, so `held` must be a
// member such as xHeld_, never a local variable.
void HistoryChart::holdAxisDraggedByUser(QCPAxis* axis, bool& held) {
    connect(axis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, [this, &held] {
        if (!applyingLimits_)
            held = true;
    });
}

bool HistoryChart::eventFilter(QObject* watched, QEvent* event) {
    // While the chart sits in the main window its events pass untouched; only the full-screen
    // chart needs the handling below.
    if (watched != w_.Grafico || !w_.Grafico->isWindow())
        return false;
    // Closing the full-screen chart brings it back into the window.
    if (event->type() == QEvent::Close) {
        btnFullScreenClick();
        // A close event arrives accepted, and Qt would then hide the widget. Ignoring it keeps the
        // chart visible in the place it has just been given back.
        event->ignore();
        return true;
    }
    // So does Esc, as full-screen views do everywhere; keys its children
    // leave unused come here too.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        btnFullScreenClick();
        return true;
    }
    return false;
}

// Both ranges are set even when an axis is automatic. Such an axis is fitted again before drawing,
// unless it is held or, for the vertical one, no shown series has values; then the range set here
// stays.
void HistoryChart::applyAxisLimits() {
    AggiornaAsseO();
    AggiornaAsseV();
}

// Brings ranges and enabled controls in line with the two automatic switches after code has set
// them. As with a click, a range the user dragged is given up.
void HistoryChart::runAxisToggles() {
    AsseVertAutomaticoClick();
    AsseOrizAutomaticoClick();
}

// A manual window is computed from the current time, so it has to move even when no reading
// arrives. A range dragged in manual mode lasts only until the next call, since xHeld_ is not
// looked at here.
void HistoryChart::followClock() {
    if (w_.AsseOrizAutomatico->isChecked())
        return;
    setAxisRange(w_.Grafico->xAxis, horizontalWindow());
    w_.GraficoRedraw->request();
}

// The sensor's unit must already be the new one: changing a text runs its change handler, which
// caps the limit by fahrenheit(), and the labels at the end show that unit.
void HistoryChart::convertAxisLimits(bool toFahrenheit) {
    // Both are read before either changes: the first one's rule may touch
    // the second.
    const auto minimum = ConvertedLimitText(w_.AyMin->text(), toFahrenheit);
    const auto maximum = ConvertedLimitText(w_.AyMax->text(), toFahrenheit);
    // Without a converted text the edit keeps what it has, and its handler does not run.
    if (minimum)
        w_.AyMin->setText(*minimum);
    if (maximum)
        w_.AyMax->setText(*maximum);
    w_.Label12->setText(sensor_.lettura.UnitaTemp);
    w_.Label15->setText(sensor_.lettura.UnitaTemp);
}

void HistoryChart::convertTemperatures(bool toFahrenheit) {
    w_.Series1->setFahrenheit(toFahrenheit);
    replot();
}

void HistoryChart::AggiornaTitoloGrafico() {
    // The texts go in by position, in the order of ChartTitles: temperature, humidity, both. A
    // swap would still compile and show the wrong title.
    w_.TitoloGrafico->setText(
        ChartTitle(w_.chkTemp->isChecked(), w_.chkRH->isChecked(),
                   {strings_.strsTitoloGrafico_T, strings_.strsTitoloGrafico_U,
                    strings_.strsTitoloGrafico_T_U}));
    replot();
}

void HistoryChart::AggiornaAsseV() {
    setAxisRange(w_.Grafico->yAxis, {NumberIn(w_.AyMin->text()), NumberIn(w_.AyMax->text())});
    replot();
}

void HistoryChart::AggiornaAsseO() {
    setAxisRange(w_.Grafico->xAxis, horizontalWindow());
    replot();
}

// The date-time origin until an acquisition has started.
QDateTime HistoryChart::acquisitionStart() const {
    const QDateTime started = sensor_.InizioAcquisizione;
    return started.isValid() ? started : DateTimeOrigin();
}

AxisWindow HistoryChart::horizontalWindow() const {
    const double now = ChartKey(clock_.now());
    if (w_.AsseOrizPerc->isChecked())
        return PercentWindow(ChartKey(acquisitionStart()), now, NumberIn(w_.AxMin->text()),
                             NumberIn(w_.AxMax->text()));
    // The selected index is cast straight to SpanUnit, so the items of the box must stand in the
    // order of the enum.
    return LastSpanWindow(now, NumberIn(w_.AxValore->text()),
                          static_cast<SpanUnit>(w_.AxValoreMisura->currentIndex()));
}

void HistoryChart::Svuota1Click() {
    w_.History->clearChart();
    replot();
}

void HistoryChart::DrawAllClick() {
    // The switch works against its name: checked turns adaptive sampling on, which leaves out
    // points too dense to tell apart, and unchecked turns it off.
    const bool skipHiddenPoints = w_.DrawAll->isChecked();
    w_.Series1->setAdaptiveSampling(skipHiddenPoints);
    w_.Series2->setAdaptiveSampling(skipHiddenPoints);
    replot();
}

void HistoryChart::chkTempClick() {
    showSeries(w_.Series1, w_.chkTemp->isChecked());
}

void HistoryChart::chkRHClick() {
    showSeries(w_.Series2, w_.chkRH->isChecked());
}

void HistoryChart::ColorTempSelectColor(const QColor& color) {
    setSeriesColor(w_.Series1, color, MonitorValues::ColoreTemp);
}

void HistoryChart::ColorRHSelectColor(const QColor& color) {
    setSeriesColor(w_.Series2, color, MonitorValues::ColoreRH);
}

void HistoryChart::AsseVertAutomaticoClick() {
    // A click in either direction ends the user's hold. Turned off, the typed limits apply at
    // once; turned on, the queued redraw fits the axis to the shown values.
    yHeld_ = false;
    const bool automatic = w_.AsseVertAutomatico->isChecked();
    if (!automatic)
        AggiornaAsseV();
    w_.AyMin->setEnabled(!automatic);
    w_.AyMax->setEnabled(!automatic);
    replot();
}

void HistoryChart::AyMinChange() {
    // The rule may change the edited text as well as the other limit. Both are written with
    // signals blocked, so this handler does not call itself and AyMaxChange does not run; the axis
    // is then set once from the settled pair.
    showLimitTexts(w_.AyMin, w_.AyMin, w_.AyMax,
                   LimitsAfterEdit({w_.AyMin->text(), w_.AyMax->text()}, EditedLimit::Minimum,
                                   TemperatureCap(fahrenheit())));
    AggiornaAsseV();
}

void HistoryChart::AyMaxChange() {
    showLimitTexts(w_.AyMax, w_.AyMin, w_.AyMax,
                   LimitsAfterEdit({w_.AyMin->text(), w_.AyMax->text()}, EditedLimit::Maximum,
                                   TemperatureCap(fahrenheit())));
    AggiornaAsseV();
}

void HistoryChart::AsseOrizAutomaticoClick() {
    xHeld_ = false;
    const bool automatic = w_.AsseOrizAutomatico->isChecked();
    // Manual mode starts from the window at the current time, and followClock moves it on from
    // there.
    if (!automatic)
        AggiornaAsseO();
    enableHorizontalControls(!automatic);
    replot();
}

void HistoryChart::AsseOrizSecClick() {
    AggiornaAsseO();
}

void HistoryChart::AsseOrizPercClick() {
    AggiornaAsseO();
}

void HistoryChart::AxValoreChange() {
    // With the percent choice checked, horizontalWindow does not read this edit, so there is no
    // range to update.
    if (!w_.AsseOrizSec->isChecked())
        return;
    showText(w_.AxValore, CappedText(w_.AxValore->text(), SpanCap));
    moveCaretToEnd(w_.AxValore);
    AggiornaAsseO();
}

void HistoryChart::AxValoreMisuraChange() {
    AggiornaAsseO();
}

void HistoryChart::AxMinChange() {
    // The percent limits count only under their own choice; otherwise the window depends on the
    // span edit and its unit.
    if (!w_.AsseOrizPerc->isChecked())
        return;
    showLimitTexts(
        w_.AxMin, w_.AxMin, w_.AxMax,
        LimitsAfterEdit({w_.AxMin->text(), w_.AxMax->text()}, EditedLimit::Minimum, PercentCap));
    AggiornaAsseO();
}

void HistoryChart::AxMaxChange() {
    if (!w_.AsseOrizPerc->isChecked())
        return;
    showLimitTexts(
        w_.AxMax, w_.AxMin, w_.AxMax,
        LimitsAfterEdit({w_.AxMin->text(), w_.AxMax->text()}, EditedLimit::Maximum, PercentCap));
    AggiornaAsseO();
}

void HistoryChart::AdvBtnStampaClick() {
    // Drawn at once instead of queued, so that pending changes and the automatic ranges are
    // settled before the preview paints the chart.
    w_.Grafico->replot();
    QPrinter printer;
    printer.setFullPage(true);
    printer.setPageOrientation(QPageLayout::Landscape);
    prompts_.printPreview(printer, chartPreviewer1_->property(TitleProperty).toString(),
                          [this](QPrinter& target) { PaintChartOnPage(*w_.Grafico, target); });
}

void HistoryChart::AdvBtnEsportaClick() {
    const QString fileType = saveDialogBmp_->property(FileTypeProperty).toString();
    // The filter becomes "File immagine (.bmp) (*.bmp)": the stored text is the label, and the
    // last parentheses hold the pattern.
    const QString chosen =
        prompts_.saveFileName(QString(), QString(), fileType + QStringLiteral(" (*.bmp)"));
    if (chosen.isEmpty())
        return;
    const QString path = WithBitmapExtension(chosen);
    w_.Grafico->replot();
    const QString failure = WriteBitmapFile(path, w_.Grafico->toPixmap().toImage());
    // An empty text means the file was written; otherwise it is the reason, which goes both to the
    // log and to the user.
    if (!failure.isEmpty()) {
        const QString text =
            QStringLiteral("Cannot save the chart to \"%1\": %2").arg(path, failure);
        WriteLog(text);
        prompts_.message(Prompts::Icon::Critical, QCoreApplication::applicationName(), text);
        return;
    }
    WriteLog(QStringLiteral("Save bmp"));
}

void HistoryChart::GraficoDblClick() {
    w_.btnFullScreen->show();
    // A widget that is a window of its own leaves its place in the layout
    // empty until it comes back.
    if (!w_.Grafico->isWindow())
        w_.Grafico->setWindowFlag(Qt::Window, true);
    // Changing the window flag hides the widget, so this call is also what makes the chart visible
    // again.
    w_.Grafico->showFullScreen();
}

void HistoryChart::btnFullScreenClick() {
    // The full-screen state is cleared first, while the chart is still a window. Dropping the
    // window flag then hides the widget, so show() has to follow. The close button, Esc and
    // btnFullScreen all come through here.
    w_.Grafico->setWindowState(w_.Grafico->windowState() & ~Qt::WindowFullScreen);
    w_.Grafico->setWindowFlag(Qt::Window, false);
    w_.Grafico->show();
    w_.btnFullScreen->hide();
}

void HistoryChart::scaleAutomaticAxes() {
    // Without the flag the range changes made here would look like a drag, set xHeld_ or yHeld_
    // and stop automatic scaling after the first drawing. The rollback restores the earlier value,
    // so the nested setAxisRange does not lower the flag too soon.
    const QScopedValueRollback<bool> applying(applyingLimits_, true);
    if (w_.AsseOrizAutomatico->isChecked() && !xHeld_)
        w_.Grafico->xAxis->rescale(true);
    if (w_.AsseVertAutomatico->isChecked() && !yHeld_) {
        // With no values to show, the axis keeps its last range.
        if (const auto shown = ShownValues(*w_.Grafico->yAxis))
            setAxisRange(w_.Grafico->yAxis, WithMargin({shown->lower, shown->upper}));
    }
}

void HistoryChart::setAxisRange(QCPAxis* axis, const AxisWindow& window) {
    const QScopedValueRollback<bool> applying(applyingLimits_, true);
    // The plot swaps the ends of a range whose lower end passes its upper one, so the order
    // matters. Going from 0..10 to 20..30 with the minimum first gives 20..10, swapped to 10..20,
    // and then 10..30. Going down from 20..30 to 0..10, the minimum has to come first.
    if (MaximumFirst(window.minimum, axis->range().upper)) {
        axis->setRangeUpper(window.maximum);
        axis->setRangeLower(window.minimum);
    } else {
        axis->setRangeLower(window.minimum);
        axis->setRangeUpper(window.maximum);
    }
}

void HistoryChart::showLimitTexts(QLineEdit* edited, QLineEdit* minimum, QLineEdit* maximum,
                                  const LimitTexts& texts) {
    showText(minimum, texts.minimum);
    showText(maximum, texts.maximum);
    moveCaretToEnd(edited);
}

void HistoryChart::showSeries(QCPGraph* series, bool shown) {
    series->setVisible(shown);
    // This also queues the redraw that makes the changed visibility show.
    AggiornaTitoloGrafico();
}

void HistoryChart::setSeriesColor(QCPGraph* series, const QColor& color, const StoredValue& value) {
    // The current pen is copied and only its colour changed, so the width and style of the line
    // survive.
    QPen pen = series->pen();
    pen.setColor(color);
    series->setPen(pen);
    replot();
    if (!store_.LetturaImpostazioni())
        store_.ScriviIntero(value, NumberFromColor(color));
}

void HistoryChart::enableHorizontalControls(bool enabled) {
    // The element type is spelled out because the controls are of different classes and the list
    // could not deduce a common one.
    for (QWidget* control : std::initializer_list<QWidget*>{
             w_.AxMin, w_.AxMax, w_.AxValore, w_.AxValoreMisura, w_.AsseOrizPerc, w_.AsseOrizSec})
        control->setEnabled(enabled);
}

bool HistoryChart::fahrenheit() const {
    // Only this exact text means Fahrenheit; anything else, an empty unit included, gives false.
    return sensor_.lettura.UnitaTemp == QStringLiteral("°F");
}

void HistoryChart::replot() {
    // A queued replot waits for the event loop, and requests made before then share one drawing:
    // AsseVertAutomaticoClick in manual mode asks twice and draws once.
    w_.Grafico->replot(QCustomPlot::rpQueuedReplot);
}
