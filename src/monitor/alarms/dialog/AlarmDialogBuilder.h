#pragma once

#include "AlarmDialogWidgets.h"

class QDialog;

// Makes the alarm dialog's pager with its three pages and the "Salva
// Impostazioni" button as children of `dialog`, each in its designed state
// with its Italian texts and defaults. Nothing is connected: the dialog
// gives the elements their behaviour.
AlarmDialogWidgets BuildAlarmDialog(QDialog* dialog);
