#pragma once

#include <QString>

class SystemdServices;
struct ServiceSetup;

// What an installation or a removal did, step by step, as the log and the
// window show it.
struct UnitReport {
    bool done = false;
    QString output;
};

// Takes the package's unit when it runs this monitor, otherwise has the
// admin program write one; then has systemd read the units again and enables
// it. Stops at the first step that fails, saying which.
UnitReport InstallUnit(SystemdServices& services, const ServiceSetup& setup);

// Disables the unit, has the admin program delete the one it wrote, and has
// systemd read the units again. Every step is tried; the output says how
// each went.
UnitReport RemoveUnit(SystemdServices& services, const ServiceSetup& setup);
