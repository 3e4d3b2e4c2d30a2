/*
 * Fills each text of the struct from the lookup; a field added there stays empty until it gets a
 * line here.
 */
#include "DisplayStrings.h"

void DisplayStrings::UpdateStrings(const TextLookup& lookup) {
    VENTARO_LOOKUP(strsDataOra);
    VENTARO_LOOKUP(strsFileNonTrovato);
    VENTARO_LOOKUP(strsRilevata);
    VENTARO_LOOKUP(strsTemp);
    VENTARO_LOOKUP(strsTempUmi);
    VENTARO_LOOKUP(strsTitoloGrafico_T);
    VENTARO_LOOKUP(strsTitoloGrafico_T_U);
    VENTARO_LOOKUP(strsTitoloGrafico_U);
    VENTARO_LOOKUP(strsUmi);
}
