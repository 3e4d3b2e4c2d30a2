#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

class QCustomPlot;

// Paces the chart's redraws that follow new data and the clock, so that the
// readings never wait for the chart: requests coalesce, and after each redraw
// the next one waits twelve times as long as that redraw took. With a week of
// points drawn one by one the chart then takes a small share of the window's
// time instead of all of it; with little data it follows every reading.
// Redraws asked for by the user (toggles, colours, limits) do not come here.
// While nobody can see the chart (its window hidden in the notification area
// or minimised) nothing is drawn; the chart shows its current state as soon
// as it is seen again.
class ChartRedraw : public QObject {
    Q_OBJECT

public:
    // `nowMs` is a steady clock in milliseconds; the system's by default.
    explicit ChartRedraw(QCustomPlot* chart, std::function<qint64()> nowMs = {});

    void request();
    // The redraw asked for runs now instead of after its pause, unless the
    // chart is out of sight.
    void drawPending();
    // How long until the redraw asked for; -1 when none is pending.
    int pendingIn() const;

    // The pause after a redraw that took this long.
    static qint64 PauseAfter(qint64 drawMilliseconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isPending() const { return posted_ || timer_.isActive(); }
    void cancel();
    void drawPosted();
    void draw();

    QCustomPlot* chart_;
    std::function<qint64()> nowMs_;
    QTimer timer_;
    // A redraw due at once waits in the event queue rather than on a timer:
    // it then runs before the window's pending paint, and the chart reaches
    // the screen in the same paint as the reading that moved it.
    bool posted_ = false;
    // When the last redraw ended; none before the first.
    std::optional<qint64> lastDrawn_;
    qint64 pause_ = 0;
    // Shown and not minimised, as the chart's show and hide events tell.
    bool seen_;
    // A redraw asked for while out of sight.
    bool owed_ = false;
};
