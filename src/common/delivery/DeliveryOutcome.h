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

// An HTTP status of a peer that is down or overloaded, or asks to come back
// later (408, 429): worth another attempt, unlike any other refusal.
inline bool HttpStatusMayPass(int status) {
    return status >= 500 || status == 408 || status == 429;
}
