#pragma once

#include <QString>

// Where the program keeps its shared data and its settings.
namespace DataFolders {

// The folder shared by every account of the machine: VENTARO_DATA_DIR when
// set, /var/lib/Norvane/Ventaro for root, else $XDG_DATA_HOME/Norvane/Ventaro.
// Ends with a "/". Not created here.
QString commonDataDir();

// Creates the common data folder. A user's folder is kept private (0700),
// the system service's folder is left to the system. False when it cannot
// be created.
bool makeCommonDataDir();

// Creates `path` and keeps the folder itself private (0700).
bool makePrivateDir(const QString& path);

// The folder of the running program, ending with a "/".
QString programDir();

// The settings file of this account (honours XDG_CONFIG_HOME).
QString settingsFile();

// A service started without HOME still finds its account's settings: HOME
// is set from the account's entry when it is missing.
void settleHome();

} // namespace DataFolders
