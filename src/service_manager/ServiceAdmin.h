#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// The steps of the service's setup that need root, as the admin program takes
// them: the window, run as the user, starts that program through pkexec for
// each of them. Every input is checked here, since the window is the user's.

// Where the steps write: the machine's places under pkexec, a test's own
// folders otherwise.
struct AdminPlaces {
    // The folder of the unit file, ending with a "/".
    QString unitDirectory;
    // The target that pulls the service in at boot.
    QString wantedBy;
    // The service account's state folder, ending with a "/", and the account.
    QString stateDirectory;
    QString account;
};

AdminPlaces MachineAdminPlaces();

// The service's settings file in its state folder.
QString ServiceSettingsFile(const QString& stateDirectory);

// What a step did or why not, as the window shows it.
struct AdminOutcome {
    bool done = false;
    QString report;
};

// The user's settings, sent as the bytes of their file, copied over the
// service's as far as it may take them (SettingsCopy.h). The service's own
// files are read and written as its account, in a state folder of its own
// (made 0700 when missing), so no link there leads anywhere the account
// could not go, and what is written is the account's.
AdminOutcome ApplySettings(const AdminPlaces& places, const QByteArray& userFile,
                           const QString& from);

// Writes the service's unit for the monitor at `monitorPath`, which only root
// may be able to replace.
AdminOutcome WriteServiceUnit(const AdminPlaces& places, const QString& monitorPath);

// Deletes the unit written above; none is no failure.
AdminOutcome DeleteServiceUnit(const AdminPlaces& places);

// The autosave file the service writes, read as its account into `out`: the
// one its settings name, otherwise its newest own in the state folder. The
// report is the file's path.
AdminOutcome CopyAutosave(const AdminPlaces& places, QIODevice& out);

// The monitor's own autosave file in `dataDir`: "AutoSave", the sensor code
// (up to five digits and capitals, none before one is entered), ".log". With
// several, the one written last; with none, the name of the one with no code.
QString NewestAutosave(const QString& dataDir);
