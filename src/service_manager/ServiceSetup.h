#pragma once

#include <QString>

// Where the service manager finds and puts what makes up the service.
struct ServiceSetup {
    // The monitor the service runs, absolute.
    QString monitorPath;
    // The folder of the unit file, ending with a "/".
    QString unitDirectory;
    // The target that pulls the service in at boot.
    QString wantedBy;
    // The settings copied to the service, and the service account's settings.
    QString userSettingsFile;
    QString serviceSettingsFile;
    // The service account's data folder, ending with a "/".
    QString serviceDataDir;
};

// The machine's: the monitor in the parent of this program's folder, the
// unit among the administrator's, the service's settings and data in its
// account's state folder.
ServiceSetup MachineServiceSetup();

// The monitor beside the folder `ownDir`, as the two programs are installed.
QString MonitorPathBeside(const QString& ownDir);
