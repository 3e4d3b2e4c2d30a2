#pragma once

#include <QString>

// The autosave period as the edit holds it: whole minutes, at most a day.
struct AutoSavePeriod {
    static constexpr int MaxMinutes = 1440;

    // What the edit shows once the rules are applied.
    QString text;
    int minutes = 0;

    // Zero means a timer that never fires.
    int intervalMs() const { return minutes * 60000; }
    // Hours and minutes in brackets: "[ 1h 30m ]", "[ 1h  ]", "[ 1m ]", "[  ]".
    QString label() const;
};

// An empty text becomes "0" and a number above a day becomes "1440"; any
// other whole number is kept as typed. A text that is not a whole number (a
// hand-edited setting) counts as empty.
AutoSavePeriod AutoSavePeriodFrom(const QString& typed);
