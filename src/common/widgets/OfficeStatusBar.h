#pragma once

#include <QStatusBar>
#include <QString>

#include <array>

class Clock;
class QLabel;
class QProgressBar;
class QTimer;

// The main window's status bar: four panels from left to right, a state
// text, a progress bar, a free text and a clock.
class OfficeStatusBar : public QStatusBar {
    Q_OBJECT
    Q_PROPERTY(QString clockFormat READ clockFormat WRITE setClockFormat)

public:
    enum Panel { StatePanel = 0, ProgressPanel = 1, TextPanel = 2, ClockPanel = 3, PanelCount };

    explicit OfficeStatusBar(const Clock& clock, QWidget* parent = nullptr);

    // The text of a text or clock panel; empty for the progress panel.
    QString panelText(int panel) const;
    // Ignored for the progress panel; the clock panel shows the time again
    // at its next tick.
    void setPanelText(int panel, const QString& text);

    int progressMaximum() const;
    // At least 1.
    void setProgressMaximum(int maximum);
    int progressPosition() const;
    // Held within 0 … maximum.
    void setProgressPosition(int position);

    // A QDateTime pattern, never the locale's.
    QString clockFormat() const { return clockFormat_; }
    void setClockFormat(const QString& format);

    // Shows the clock's present time at once.
    void refreshClock();

protected:
    // The clock ticks only while the bar is seen: hidden in the notification
    // area or minimised, nobody reads it.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void moveProgress(int minimum, int maximum, int position);
    QLabel* textPanel(int panel) const;

    const Clock& clock_;
    std::array<QLabel*, PanelCount> texts_{};
    QProgressBar* progress_;
    QTimer* ticker_;
    QString clockFormat_ = QStringLiteral("dd/MM/yyyy hh:mm:ss");
};
