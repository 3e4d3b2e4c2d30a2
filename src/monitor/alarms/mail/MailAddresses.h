#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Address lists as people type them: "," or ";" between entries, display
// names, quoted names, comments and groups allowed, empty entries ignored.
// GMime reads ";" only as the end of a group, so a ";" outside quotes,
// comments and angle brackets is read as "," first. A line break separates
// entries too, and other control characters read as blanks, so no address
// can carry one into an SMTP command.

// The addr-specs of every mailbox of an address list text, groups included,
// in order, with international domain names in their ASCII form: what RCPT
// TO needs. Needs InitMailLibraries.
QList<QByteArray> RecipientAddresses(const QString& addressList);
