#include "SensorCodeKeyFilter.h"

#include "SensorCodeRules.h"

#include <QKeyEvent>
#include <QLineEdit>

SensorCodeKeyFilter::SensorCodeKeyFilter(QLineEdit* edit)
    : QObject(edit)
    , edit_(edit) {
    edit->installEventFilter(this);
}

bool SensorCodeKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_ || event->type() != QEvent::KeyPress)
        return false;
    const QString text = static_cast<QKeyEvent*>(event)->text();
    if (text.size() != 1 || !text.at(0).isPrint())
        return false;
    const auto symbol = SensorCodeKey(text.at(0), static_cast<int>(edit_->text().size()));
    // Typed through the edit itself, so that it replaces a selection and
    // reports the change like any key.
    if (symbol)
        edit_->insert(QString(*symbol));
    return true;
}
