#pragma once

#include <QString>

#include <optional>

// One e-mail as the alarm settings describe it at the moment it is prepared:
// what a send takes with it, so later edits do not reach a running send.
struct EmailPreparata {
    QString Destinatari; // recipients, separated by "," or ";"
    QString ServerSMTP;
    QString Utente;
    QString Password;
    QString Mittente; // may be empty
    int Porta = 0;
    QString Oggetto;
    QString Testo;     // placeholders filled, lines separated by "\n"
    int sslItem = -1;  // 0 "Default", 1 "Abilitato", 2 "Disabilitato", -1 none
    int authItem = -1; // 0 "Nessuna", 1 "Login", -1 none
};

// The SMTP port a text names: a whole number within the signed 32-bit range.
std::optional<int> PortNumber(const QString& text);

// What the user is told about a port that is no whole number.
QString PortErrorText(const QString& text);
