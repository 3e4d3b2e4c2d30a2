/*
 * Stores the start of an acquisition before announcing it, and uses up the mark for an ignored
 * report.
 */
#include "SensorLink.h"

void SensorLink::beginAcquisition(const QDateTime& start) {
    state_.acquiring = true;
    state_.PrimoDato = true;
    state_.InizioAcquisizione = start;
    Q_EMIT acquisitionStarted(state_.ModelloRH);
}

bool SensorLink::takeIgnoredReport() {
    if (state_.LettureDaIgnorare <= 0)
        return false;
    state_.LettureDaIgnorare = 0;
    return true;
}
