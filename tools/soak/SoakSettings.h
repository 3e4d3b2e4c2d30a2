#pragma once

#include <QString>

class LocalSmtpServer;

// What an earlier session of the user left in the settings file for the
// soak: the room's alarm limits with the alarm and return e-mails to the
// local SMTP server over STARTTLS with a login, balloons, and the autosave
// every `autosaveMinutes`.
void StoreSoakSettings(const QString& settingsFile, const LocalSmtpServer& server,
                       int autosaveMinutes);

// The login the local server is started with.
QString SoakSmtpUser();
QString SoakSmtpPassword();
