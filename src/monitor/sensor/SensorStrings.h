#pragma once

#include "common/lang/TextLookup.h"

#include <QString>

// The sensor link's message texts in the active language, from the main
// window's translation table.
struct SensorStrings {
    QString strsHIDProdotto;
    QString strsHIDProductID;
    QString strsHIDProduttore;
    QString strsHIDSeriale;
    QString strsHIDVendorID;
    QString strsHIDVersione;
    QString strsLetturaPersa;
    QString strsNoAcq;
    QString strsStartAcq;
    QString strsStatoConnesso;
    QString strsStatoDisconnesso;
    QString strsStatoInFunz;
    QString strsStopAcq;

    // Fills every text through lookup(identifier).
    void UpdateStrings(const TextLookup& lookup);
};
