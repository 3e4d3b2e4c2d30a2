/*
 * Refills the alarm texts in place, so that AlarmLink, which holds a reference to the struct,
 * reads the new language without being told.
 */
#include "AlarmStrings.h"

void AlarmStrings::UpdateStrings(const TextLookup& lookup) {
    // A field's name is also its key in the translation table: renaming one means renaming its
    // entry, and a new field needs its own line here.
    VENTARO_LOOKUP(strsAllarme);
    VENTARO_LOOKUP(strsEmailInviata);
    VENTARO_LOOKUP(strsErrore);
    VENTARO_LOOKUP(strsLimiteTemp);
    VENTARO_LOOKUP(strsNoValidEmail2);
    VENTARO_LOOKUP(strsPushInviata);
    VENTARO_LOOKUP(strsSensoreDiNuovo);
    VENTARO_LOOKUP(strsSensoreSilenzioso);
    VENTARO_LOOKUP(strsRiprovaEmail);
    VENTARO_LOOKUP(strsSuperataSoglia);
    VENTARO_LOOKUP(strsSuperateSoglie);
    VENTARO_LOOKUP(strsTemp);
    VENTARO_LOOKUP(strsTempSuperata);
    VENTARO_LOOKUP(strsTempUmi);
    VENTARO_LOOKUP(strsTempUmiSuperata);
    VENTARO_LOOKUP(strsTempSopraLimite);
    VENTARO_LOOKUP(strsTempSottoLimite);
    VENTARO_LOOKUP(strsUmiSopraLimite);
    VENTARO_LOOKUP(strsUmiSottoLimite);
    VENTARO_LOOKUP(strsUmi);
    VENTARO_LOOKUP(strsUmiSuperata);
    VENTARO_LOOKUP(strsValoriRange);
    VENTARO_LOOKUP(strssSMSInviato);
}
