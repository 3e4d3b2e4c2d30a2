/*
 * Derives the growth per reading and the verdict from the collected figures.
 */
#include "SoakFigures.h"

// One day gives 86400 - 3600 = 82800 measured readings. An unreadable size, marked by -1, gives 0.
double SoakFigures::growthPerReading() const {
    const qint64 measured = readings - warmupReadings;
    if (residentAfterWarmup < 0 || residentNow < 0 || measured <= 0)
        return 0;
    return double(residentNow - residentAfterWarmup) / double(measured);
}

bool SoakFigures::passed() const {
    return faults.isEmpty() && missingMails.isEmpty() && unexpectedMails.isEmpty();
}
