#pragma once

#include "platform/HidBackend.h"

#include <QString>

#include <memory>

// The HID backend the program runs with.
struct HidBackendChoice {
    std::unique_ptr<HidBackend> backend;
    // Why the asked-for simulator could not be used; empty otherwise.
    QString error;
};

// "simulator:<scenario file>" (the value of VENTARO_HID) plays scripted
// devices; anything else, or a scenario that cannot be read, means the
// machine's own devices.
HidBackendChoice ChooseHidBackend(const QString& setting);
