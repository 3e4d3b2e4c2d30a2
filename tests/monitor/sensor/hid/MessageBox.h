#pragma once

#include <QEventLoop>
#include <QTimer>

#include <functional>

// Stands in for a modal message box opened by a data handler: its own event
// loop runs on top of the delivery. work runs inside it, and the box closes
// on a later pass, after the events work caused have been handled.
inline void showMessageBox(const std::function<void()>& work) {
    QEventLoop box;
    QTimer::singleShot(0, &box, [&] {
        work();
        QTimer::singleShot(0, &box, &QEventLoop::quit);
    });
    box.exec();
}
