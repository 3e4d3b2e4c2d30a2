#pragma once

#include <QRect>
#include <QScrollBar>

#include <optional>

// A scroll bar that asks for a paint only when what it draws moves. Under a
// long list that grows by a line a second the handle stays on the same pixels
// for minutes, yet a plain QScrollBar repaints on every change of its range.
class SteadyScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit SteadyScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What a range or value change can alter in the picture.
    struct Look {
        QRect handle;
        bool atStart = false;
        bool atEnd = false;
        bool operator==(const Look&) const = default;
    };
    Look look() const;
    void compare();

    std::optional<Look> painted_;
    bool comparePosted_ = false;
};
