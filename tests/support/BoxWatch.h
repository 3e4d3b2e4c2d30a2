#pragma once

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QStringList>
#include <QThread>
#include <QTimer>

// Looks at the message boxes and dialogs on screen every few milliseconds.
// One found while an event loop of its own runs is one that held up whoever
// raised it: its text (a dialog's class) is kept and it is closed, so that the
// test goes on to fail within moments instead of waiting for a click that
// never comes.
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
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            const auto* box = qobject_cast<QMessageBox*>(dialog);
            waitedFor_.append(box ? box->text()
                                  : QString::fromLatin1(dialog->metaObject()->className()));
            dialog->reject();
        }
    }

    QTimer timer_;
    QStringList waitedFor_;
};
