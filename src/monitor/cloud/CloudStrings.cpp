#include "CloudStrings.h"

void CloudStrings::UpdateStrings(const TextLookup& lookup) {
    VENTARO_LOOKUP(strsUserPassInvalid);
}
