/*
 * Refills the nested groups and then the window's own texts from one lookup, so a single call
 * changes the language throughout.
 */
#include "MainStrings.h"

void MainStrings::UpdateStrings(const TextLookup& lookup) {
    sensor.UpdateStrings(lookup);
    display.UpdateStrings(lookup);
    alarms.UpdateStrings(lookup);
    cloud.UpdateStrings(lookup);
    VENTARO_LOOKUP(strsAggiornamento);
    VENTARO_LOOKUP(strsGetHelp);
    VENTARO_LOOKUP(strsInstallaPDF);
    VENTARO_LOOKUP(strsMessaggiInAttesa);
    VENTARO_LOOKUP(strsMessaggioInAttesa);
}
