#pragma once

#include <QObject>

class QLineEdit;

// Lets into the code box only what a sensor code can hold, upper-casing
// letters as they are typed. Keys that type no printable character
// (backspace, arrows, shortcuts) always pass.
class SensorCodeKeyFilter : public QObject {
    Q_OBJECT

public:
    // Watches `edit` for as long as the edit lives.
    explicit SensorCodeKeyFilter(QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit_;
};
