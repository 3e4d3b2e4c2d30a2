#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

// A thermometer: a scale with steps, a filled column up to the value, and a
// minimum and a maximum peak marker that follow the value outwards.
class ThermometerGauge : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    explicit ThermometerGauge(QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

    double value() const { return value_; }
    // Moves the minimum marker down or the maximum marker up when the value
    // passes them.
    void setValue(double value);

    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    void setScale(double minimum, double maximum);

    double smallStep() const { return smallStep_; }
    double step() const { return step_; }
    void setSteps(double smallStep, double step);

    double peakMinimum() const { return peakMinimum_; }
    double peakMaximum() const { return peakMaximum_; }
    void setPeaks(double minimum, double maximum);

    QColor columnColor() const { return columnColor_; }
    void setColumnColor(const QColor& color);
    // The empty part of the tube above the column.
    QColor tubeColor() const { return tubeColor_; }
    void setTubeColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Parts;
    Parts measureParts() const;
    double levelOf(const Parts& parts, double value) const;
    void paintScale(QPainter& painter, const Parts& parts) const;
    void paintTube(QPainter& painter, const Parts& parts) const;
    void paintPeaks(QPainter& painter, const Parts& parts) const;

    QString caption_;
    double value_ = 0;
    double minimum_ = 0;
    double maximum_ = 100;
    double smallStep_ = 5;
    double step_ = 20;
    double peakMinimum_ = 0;
    double peakMaximum_ = 100;
    QColor columnColor_ = Qt::red;
    QColor tubeColor_ = Qt::white;
};
