#pragma once

#include "MailComposition.h"

#include <QJsonObject>

#include <optional>

// A composed message as the outbox keeps it until it is delivered: the
// envelope and the bytes of the message, nothing of the server's login.
QJsonObject RecordOf(const ComposedMail& mail);

// Nothing when the record is not one this program wrote: an envelope
// address missing or holding a control character, or no message.
std::optional<ComposedMail> ComposedMailFrom(const QJsonObject& record);
