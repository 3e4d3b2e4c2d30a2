#pragma once

// The two ways a window leaves the screen while the program runs on behind
// it: hidden in the notification area, or minimised. Its widgets get plain
// hide and show events in the first case, spontaneous ones in the second.

#include <QTest>
#include <QWidget>

// A data function's one column, "minimised", with a row for each way.
inline void AddOutOfSightRows() {
    QTest::addColumn<bool>("minimised");
    QTest::newRow("hidden in the notification area") << false;
    QTest::newRow("minimised") << true;
}

inline void PutOutOfSight(QWidget& window, bool minimised) {
    if (minimised)
        window.setWindowState(Qt::WindowMinimized);
    else
        window.hide();
}

inline void BringBack(QWidget& window, bool minimised) {
    if (minimised)
        window.setWindowState(Qt::WindowNoState);
    else
        window.show();
}
