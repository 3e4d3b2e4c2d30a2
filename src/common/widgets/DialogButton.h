#pragma once

#include <QString>

class QPushButton;
class QWidget;

// A named push button of a dialog that Enter in one of the dialog's fields
// never presses: only a button made the default answers Enter.
QPushButton* NewDialogButton(QWidget* parent, const QString& name, const QString& caption);
