#pragma once

#include "common/settings/StoredValue.h"

#include <QColor>
#include <QDateTime>
#include <QObject>

#include <functional>

class Clock;
class ColorSelector;
class Prompts;
class QCPAxis;
class QCPGraph;
class QLineEdit;
class SettingsStore;
struct AxisWindow;
struct LimitTexts;
struct DisplayStrings;
struct DisplayWidgets;
struct SensorLinkState;

// The history chart and its ribbon page: the series, their switches and
// colours, fast drawing, clearing, the axes' limits and modes, the marks
// tip, axis drag, full screen, print preview and the bitmap export.
//
// Wires its controls itself and enables the buttons it answers. Belongs to
// the main window: its elements "ChartPreviewer1" (title) and
// "SaveDialogBmp" (fileType) take their texts from the window's
// translation table.
class HistoryChart : public QObject {
    Q_OBJECT

public:
    HistoryChart(const DisplayWidgets& widgets, const SensorLinkState& sensor,
                 const DisplayStrings& strings, const SettingsStore& store, Prompts& prompts,
                 const Clock& clock, QObject* parent = nullptr);

    // Once the stored values are in the controls: the horizontal limits, then
    // the vertical ones.
    void applyAxisLimits();
    // Then the vertical toggle's action, then the horizontal one's.
    void runAxisToggles();
    // Once a second while an acquisition runs: a manual window moves on
    // with the clock.
    void followClock();

    // After a unit switch, with the unit already chosen: the limit texts in
    // whole numbers of the new unit, the unit beside them, and every point
    // of the temperature series. A limit that holds no number stays as it is.
    void convertAxisLimits(bool toFahrenheit);
    void convertTemperatures(bool toFahrenheit);

    void AggiornaTitoloGrafico();
    void AggiornaAsseV();
    void AggiornaAsseO();

    void Svuota1Click();
    void DrawAllClick();
    void chkTempClick();
    void chkRHClick();
    void ColorTempSelectColor(const QColor& color);
    void ColorRHSelectColor(const QColor& color);
    void AsseVertAutomaticoClick();
    void AyMinChange();
    void AyMaxChange();
    void AsseOrizAutomaticoClick();
    void AsseOrizSecClick();
    void AsseOrizPercClick();
    void AxValoreChange();
    void AxValoreMisuraChange();
    void AxMinChange();
    void AxMaxChange();
    void AdvBtnStampaClick();
    void AdvBtnEsportaClick();
    void GraficoDblClick();
    void btnFullScreenClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wireControls();
    void wireColorSelector(ColorSelector* selector, void (HistoryChart::*select)(const QColor&));
    void installKeyFilters();
    void holdAxisDraggedByUser(QCPAxis* axis, bool& held);
    void scaleAutomaticAxes();
    void setAxisRange(QCPAxis* axis, const AxisWindow& window);
    AxisWindow horizontalWindow() const;
    QDateTime acquisitionStart() const;
    void showLimitTexts(QLineEdit* edited, QLineEdit* minimum, QLineEdit* maximum,
                        const LimitTexts& texts);
    void showSeries(QCPGraph* series, bool shown);
    void setSeriesColor(QCPGraph* series, const QColor& color, const StoredValue& value);
    void enableHorizontalControls(bool enabled);
    bool fahrenheit() const;
    void replot();

    const DisplayWidgets& w_;
    const SensorLinkState& sensor_;
    const DisplayStrings& strings_;
    const SettingsStore& store_;
    Prompts& prompts_;
    const Clock& clock_;
    QObject* chartPreviewer1_;
    QObject* saveDialogBmp_;
    // An automatic axis the user has dragged stays where it was put until
    // its toggle is clicked again.
    bool xHeld_ = false;
    bool yHeld_ = false;
    bool applyingLimits_ = false;
};
