#pragma once

#include "common/lang/TextLookup.h"

#include <QString>

// The alarm dialog's message texts in the active language, copied from its
// translation table at creation and after every language switch.
struct AlarmDialogStrings {
    QString strsNoValidEmail2;
    QString strsNoValidEmail;
    QString sNoValidServer;
    QString sAlarmDisabled;
    QString sWarningTutnOff1;
    QString sWarningTutnOff2;
    QString sNoValidNumber;
    QString sNoValidMittente;
    QString sNoValidPassword;
    QString sCaratteri;
    QString strsLimiteTemp;

    // Fills every text through lookup(identifier).
    void UpdateStrings(const TextLookup& lookup);
};
