#pragma once

#include "AlarmDialogWidgets.h"

class QDialog;

// The designed texts of the alarm dialog's templates.
QString DefaultEmailSubject();
QString DefaultEmailBody();
QString DefaultSmsText();

// Makes every element of the alarm dialog as a child of `dialog`, in its
// designed state, with its Italian texts and defaults. Nothing is connected:
// the dialog gives the elements their behaviour.
AlarmDialogWidgets BuildAlarmDialog(QDialog* dialog);
