/*
 * Writes the settings the monitor starts from, and holds the login that both the server and those
 * settings use.
 */
#include "SoakSettings.h"

#include "LocalSmtpServer.h"
#include "RoomClimate.h"

#include <QSettings>

using Listener = LocalSmtpServer::Listener;

// The server is constructed with this same user and password, so the login the monitor sends is
// the one the server expects.
QString SoakSmtpUser() {
    return QStringLiteral("ventaro");
}

QString SoakSmtpPassword() {
    return QStringLiteral("soak-secret");
}

void StoreSoakSettings(const QString& settingsFile, const LocalSmtpServer& server,
                       int autosaveMinutes) {
    // QSettings writes its changes out when it is destroyed, so they are stored by the time this
    // function returns.
    QSettings stored(settingsFile, QSettings::IniFormat);
    // The limits and the alarm wait come from RoomClimate, so the monitor is set to the limits by
    // which the soak decides which e-mails to expect. The port is read from the server, which must
    // be running by now.
    const QList<std::pair<const char*, QVariant>> values{
        {"smtp", QStringLiteral("127.0.0.1")},
        {"porta", QString::number(server.port(Listener::StartTls))},
        {"user", SoakSmtpUser()},
        {"save_smtppass", 1},
        {"smtppass", SoakSmtpPassword()},
        {"smtp_cafile", server.caFile()},
        {"email_ssl", 0},
        {"email_auth", 1},
        {"email", QStringLiteral("sala-server@example.com")},
        {"from", QStringLiteral("monitor@example.com")},
        {"Allarme_email", 1},
        {"Allarme_email_OK", 1},
        {"popup", 1},
        {"Tmin", QString::number(RoomClimate::LowLimitDegrees)},
        {"Tmax", QString::number(RoomClimate::HighLimitDegrees)},
        {"intervallo", QString::number(RoomClimate::AlarmWaitSeconds)},
        {"AutoSaveLog", 1},
        {"AutoSaveLog_min", QString::number(autosaveMinutes)}};
    for (const auto& [name, value] : values)
        stored.setValue(QString::fromLatin1(name), value);
}
