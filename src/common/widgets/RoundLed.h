#pragma once

#include <QColor>
#include <QWidget>

// A round signal lamp: lit in its colour while on, dark grey while off.
class RoundLed : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool on READ isOn WRITE setOn)
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    explicit RoundLed(QWidget* parent = nullptr);

    bool isOn() const { return on_; }
    void setOn(bool on);

    QColor color() const { return color_; }
    void setColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool on_ = false;
    QColor color_ = QColor(0, 200, 0);
};
