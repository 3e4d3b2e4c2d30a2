#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

// The cloud server's JSON replies, as far as they are read. Anything that is
// not a reply of the expected shape reads as nothing.

// More codes than an account could hold: a longer list is not a reply.
constexpr qsizetype MaxSensorCodes = 1000;

struct LoginReply {
    bool accepted = false;
    // The account's sensor codes, in the server's order; only when accepted,
    // and nothing when the list is missing or unreadable, longer than
    // MaxSensorCodes or holds anything but sensor codes.
    std::optional<QStringList> codes;
};

std::optional<LoginReply> ReadLoginReply(const QByteArray& body);
// Whether the account may use the sensor code.
std::optional<bool> ReadCheckReply(const QByteArray& body);
