#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QThread>
#include <QTimer>

// Looks at the message boxes on screen every few milliseconds. A box found
// while an event loop of its own runs is one that held up whoever raised it:
// its text is kept and the box closed, so that the test goes on to fail
// instead of waiting for a click that never comes.
class BoxWatch {
public:
    BoxWatch() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start();
    }

    const QStringList& waitedFor() const { return waitedFor_; }

    // The boxes on screen with this text.
    static int shown(const QString& text) {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            const auto* box = qobject_cast<QMessageBox*>(widget);
            count += box && box->isVisible() && box->text() == text ? 1 : 0;
        }
        return count;
    }

    static void closeAll() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget))
                box->close();
        }
    }

private:
    void look() {
        if (QThread::currentThread()->loopLevel() == 0)
            return;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box && box->isVisible()) {
                waitedFor_.append(box->text());
                box->reject();
            }
        }
    }

    QTimer timer_;
    QStringList waitedFor_;
};
