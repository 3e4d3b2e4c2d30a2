#pragma once

#include <QObject>

class QComboBox;

// Lets into the code box only what a sensor code can hold, upper-casing
// letters as they are typed. Keys that type no printable character
// (backspace, arrows, shortcuts) always pass.
class SensorCodeKeyFilter : public QObject {
    Q_OBJECT

public:
    // Watches the editable `box` for as long as it lives.
    explicit SensorCodeKeyFilter(QComboBox* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* box_;
};
