#pragma once

#include "common/lang/TextLookup.h"

#include <QString>

// The alarms' message texts in the active language, from the main window's
// translation table.
struct AlarmStrings {
    QString strsAllarme;
    QString strsEmailInviata;
    QString strsErrore;
    QString strsLimiteTemp;
    QString strsNoValidEmail2;
    QString strsPushInviata;
    QString strsSensoreDiNuovo;
    QString strsSensoreSilenzioso;
    QString strsRiprovaEmail;
    QString strsSuperataSoglia;
    QString strsSuperateSoglie;
    QString strsTemp;
    QString strsTempSuperata;
    QString strsTempUmi;
    QString strsTempUmiSuperata;
    // Which limit is exceeded, "%1" standing for since when.
    QString strsTempSopraLimite;
    QString strsTempSottoLimite;
    QString strsUmiSopraLimite;
    QString strsUmiSottoLimite;
    QString strsUmi;
    QString strsUmiSuperata;
    QString strsValoriRange;
    QString strssSMSInviato;

    // Fills every text through lookup(identifier).
    void UpdateStrings(const TextLookup& lookup);
};
