#pragma once

#include "Reading.h"

#include <QDateTime>

class HidDevice;

// The sensor link's state, owned by the main window and shared by the
// pipeline, the device selection and the acquisition.
struct SensorLinkState {
    Lettura lettura;
    HidDevice* DispositivoCorrente = nullptr;
    bool ModelloRH = true;
    quint16 VersioneDispositivo = 0;
    bool PrimoDato = true;
    int LettureDaIgnorare = 0;
    // When the current or last acquisition started; invalid before the first.
    QDateTime InizioAcquisizione;
};
