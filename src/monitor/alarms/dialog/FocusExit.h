#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Runs an action when a field is left for another control of its window.
// Focus that goes to a message box or another window does not leave the
// field: the action must not run again while its own message is shown.
class FocusExit : public QObject {
    Q_OBJECT

public:
    // Watches `field` for as long as the field lives.
    FocusExit(QWidget* field, std::function<void()> action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* field_;
    std::function<void()> action_;
};
