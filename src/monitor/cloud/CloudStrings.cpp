/*
 * Refills the cloud message texts through the lookup passed in.
 */
#include "CloudStrings.h"

void CloudStrings::UpdateStrings(const TextLookup& lookup) {
    VENTARO_LOOKUP(strsUserPassInvalid);
    VENTARO_LOOKUP(strsServerNonRaggiungibile);
    VENTARO_LOOKUP(strsRispostaServerNonValida);
}
