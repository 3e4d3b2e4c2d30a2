#include "SensorCodeKeyFilter.h"

#include "SensorCodeRules.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

SensorCodeKeyFilter::SensorCodeKeyFilter(QComboBox* box)
    : QObject(box)
    , box_(box) {
    // A keyboard's keys reach the focused box, which hands them to its edit
    // without passing the edit's filters; the edit is watched for keys sent
    // to it directly.
    box->installEventFilter(this);
    box->lineEdit()->installEventFilter(this);
}

bool SensorCodeKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    QLineEdit* edit = box_->lineEdit();
    if ((watched != box_ && watched != edit) || event->type() != QEvent::KeyPress)
        return false;
    const QString text = static_cast<QKeyEvent*>(event)->text();
    if (text.size() != 1 || !text.at(0).isPrint())
        return false;
    const auto symbol = SensorCodeKey(text.at(0), static_cast<int>(edit->text().size()));
    // Typed through the edit itself, so that it replaces a selection and
    // reports the change like any key.
    if (symbol)
        edit->insert(QString(*symbol));
    return true;
}
