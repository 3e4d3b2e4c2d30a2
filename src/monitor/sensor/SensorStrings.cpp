/*
 * Refills the sensor link's message texts in one pass, with one line for each field, so a new
 * field stays empty until it gets its line here.
 */
#include "SensorStrings.h"

void SensorStrings::UpdateStrings(const TextLookup& lookup) {
    VENTARO_LOOKUP(strsHIDProdotto);
    VENTARO_LOOKUP(strsHIDProductID);
    VENTARO_LOOKUP(strsHIDProduttore);
    VENTARO_LOOKUP(strsHIDSeriale);
    VENTARO_LOOKUP(strsHIDVendorID);
    VENTARO_LOOKUP(strsHIDVersione);
    VENTARO_LOOKUP(strsLetturaPersa);
    VENTARO_LOOKUP(strsNoAcq);
    VENTARO_LOOKUP(strsStartAcq);
    VENTARO_LOOKUP(strsStatoConnesso);
    VENTARO_LOOKUP(strsStatoDisconnesso);
    VENTARO_LOOKUP(strsStatoInFunz);
    VENTARO_LOOKUP(strsStopAcq);
}
