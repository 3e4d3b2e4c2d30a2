#pragma once

#include "evaluation/LongTimer.h"

#include <QToolButton>

// The main window's alarm controls and the alarm timers. The window owns
// them; this struct only points at them.
struct AlarmToggles {
    QToolButton* AdvBtnImpostazioni = nullptr;
    QToolButton* CheckAllarmeEmail = nullptr;
    QToolButton* MostraPopUp = nullptr;
    // The alarm timers' periods may exceed what a QTimer holds.
    LongTimer* TimerAttesaAllarme = nullptr;
    LongTimer* TimerEmailFunzionamRegolare = nullptr;
};
