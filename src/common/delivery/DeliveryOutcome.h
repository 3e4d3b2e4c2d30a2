#pragma once

#include <QString>

// How one attempt to hand a message to its peer ended.
struct DeliveryOutcome {
    enum class Kind {
        Delivered,
        // May pass: no connection, a time-out, a server that asks to try later.
        Transient,
        // Will not pass by waiting: a refused login or recipient, an address
        // that cannot be used, a gateway's refusal.
        Permanent,
    };

    Kind kind = Kind::Delivered;
    // Why it failed, for the status box and the log; empty when delivered.
    QString reason;

    static DeliveryOutcome delivered() { return {Kind::Delivered, {}}; }
    static DeliveryOutcome transient(const QString& why) { return {Kind::Transient, why}; }
    static DeliveryOutcome permanent(const QString& why) { return {Kind::Permanent, why}; }
};
