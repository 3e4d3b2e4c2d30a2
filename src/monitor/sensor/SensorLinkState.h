#pragma once

#include "Reading.h"

#include <QDateTime>

class HidDevice;

// The sensor link's state. Only the link changes it; the other rooms read it.
struct SensorLinkState {
    SensorLinkState() { lettura.UnitaTemp = QStringLiteral("°C"); }

    Lettura lettura;
    HidDevice* DispositivoCorrente = nullptr;
    bool ModelloRH = true;
    quint16 VersioneDispositivo = 0;
    bool PrimoDato = true;
    int LettureDaIgnorare = 0;
    // Whether an acquisition runs.
    bool acquiring = false;
    // When the current or last acquisition started; invalid before the first.
    QDateTime InizioAcquisizione;
};
