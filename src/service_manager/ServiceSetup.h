#pragma once

#include <QString>
#include <QStringList>

// Where the service manager finds and puts what makes up the service.
struct ServiceSetup {
    // The monitor the service runs, absolute.
    QString monitorPath;
    // The folder the admin program writes the unit to, ending with a "/".
    QString unitDirectory;
    // The unit the package ships, taken as it is when it runs this monitor.
    QString shippedUnitFile;
    // The target that pulls the service in at boot.
    QString wantedBy;
    // The settings the user hands to the service.
    QString userSettingsFile;
    // How the window runs the admin program (AdminProgram.h).
    QStringList adminCommand;
    // Where the user gets a copy of the service's autosave to open, ending
    // with a "/".
    QString autosaveCopyDir;
};

// The machine's: the monitor in the parent of this program's folder, the
// unit among the administrator's or the package's, the admin program through
// pkexec.
ServiceSetup MachineServiceSetup();

// The monitor beside the folder `ownDir`, as the two programs are installed.
QString MonitorPathBeside(const QString& ownDir);
