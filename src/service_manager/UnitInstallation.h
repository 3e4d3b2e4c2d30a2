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

// Writes the monitor's unit, has systemd read it again and enables it. Stops
// at the first step that fails, saying which; writes nothing for a monitor
// that someone other than root could replace.
UnitReport InstallUnit(SystemdServices& services, const ServiceSetup& setup);

// Disables the unit, deletes its file and has systemd read the units again.
// Every step is tried; the output says how each went.
UnitReport RemoveUnit(SystemdServices& services, const ServiceSetup& setup);
