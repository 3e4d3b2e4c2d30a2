/*
 * Refreshes the message texts one by one through the given lookup; a text added to the struct
 * stays empty until it gets a line here.
 */
#include "AlarmDialogStrings.h"

void AlarmDialogStrings::UpdateStrings(const TextLookup& lookup) {
    VENTARO_LOOKUP(strsNoValidEmail2);
    VENTARO_LOOKUP(strsNoValidEmail);
    VENTARO_LOOKUP(sNoValidServer);
    VENTARO_LOOKUP(sAlarmDisabled);
    VENTARO_LOOKUP(sWarningTutnOff1);
    VENTARO_LOOKUP(sWarningTutnOff2);
    VENTARO_LOOKUP(sNoValidNumber);
    VENTARO_LOOKUP(sNoValidMittente);
    VENTARO_LOOKUP(sNoValidPassword);
    VENTARO_LOOKUP(sCaratteri);
    VENTARO_LOOKUP(strsLimiteTemp);
}
