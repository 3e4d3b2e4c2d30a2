#pragma once

#include "ActingAs.h"

#include <QString>

#include <optional>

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

// The settings file of the user who started this program, also when it was
// raised to root by pkexec or sudo: that user's home, not root's.
QString invokingUserSettingsFile();

// The user who raised this program to root through pkexec or sudo; nothing
// when it was not raised.
std::optional<Account> invokingAccount();

// That user's data folder in their home ($HOME/.local/share/Norvane/Ventaro/),
// where their monitor keeps its log; empty when there is no such user.
QString invokingUserDataDir();

// A service started without HOME still finds its account's settings: HOME
// is set from the account's entry when it is missing.
void settleHome();

// Where the machine's service manager finds the units the administrator
// installs: VENTARO_UNIT_DIR when set, else /etc/systemd/system/. Ends with
// a "/".
QString unitDirectory();

} // namespace DataFolders
