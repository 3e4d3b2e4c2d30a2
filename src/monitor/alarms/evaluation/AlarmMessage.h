#pragma once

#include <QString>

// The moments at which the alarm e-mail speaks, told also to whoever else
// passes alarms on (the webhook), whatever the e-mail's switches say.
enum class AlarmMessageKind {
    // The alarm actions ran for values beyond their limits.
    Alarm,
    // The values are back within their limits.
    Return,
    // The sensor has fallen silent during an acquisition.
    Silent,
    // The silent sensor reports again.
    ReportingAgain,
};

// An e-mail's subject and text.
struct AlarmText {
    QString subject;
    QString text;
};
