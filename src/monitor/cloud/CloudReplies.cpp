/*
 * Turns the body of a cloud reply into typed values, in steps that can each give nothing. Both
 * readers parse the body into an object and then judge "user_ok"; the login reader goes on to the
 * code list only when the account was accepted. A bad list does not undo an accepted login, which
 * is then returned without codes.
 */
#include "CloudReplies.h"

#include "SensorCodeRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

std::optional<QJsonObject> Object(const QByteArray& body) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// "user_ok" is a number, or a string that holds one; 1 accepts.
std::optional<bool> UserOk(const QJsonObject& reply) {
    const QJsonValue value = reply.value(QStringLiteral("user_ok"));
    double number = 0;
    if (value.isDouble()) {
        number = value.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        // " 1 " accepts like the number 1 and "0" refuses, while "yes" makes the whole reply
        // unreadable, which is not the same as a refusal.
        number = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    return number == 1;
}

std::optional<QStringList> Codes(const QJsonObject& reply) {
    const QJsonValue list = reply.value(QStringLiteral("sens_list"));
    if (!list.isArray() || list.toArray().size() > MaxSensorCodes)
        return std::nullopt;
    QStringList codes;
    for (const QJsonValue& entry : list.toArray()) {
        const QJsonValue code = entry.toObject().value(QStringLiteral("codice"));
        // An entry that is no object has read as an empty one above, and fails here. One bad entry
        // drops the whole list instead of shortening it.
        if (!entry.isObject() || !code.isString() || !IsSensorCode(code.toString()))
            return std::nullopt;
        codes.append(code.toString());
    }
    // An empty array gives an empty list, which differs from nothing.
    return codes;
}

} // namespace

std::optional<LoginReply> ReadLoginReply(const QByteArray& body) {
    const std::optional<QJsonObject> reply = Object(body);
    if (!reply)
        return std::nullopt;
    const std::optional<bool> accepted = UserOk(*reply);
    if (!accepted)
        return std::nullopt;
    if (!*accepted)
        return LoginReply{};
    return LoginReply{true, Codes(*reply)};
}

std::optional<bool> ReadCheckReply(const QByteArray& body) {
    const std::optional<QJsonObject> reply = Object(body);
    return reply ? UserOk(*reply) : std::nullopt;
}
