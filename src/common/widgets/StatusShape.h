#pragma once

#include <QColor>
#include <QWidget>

// A small rounded square filled with a state colour (red or green beside a
// login or an association).
class StatusShape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    explicit StatusShape(QWidget* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_ = QColor(255, 0, 0);
};
