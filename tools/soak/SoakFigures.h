#pragma once

#include <QStringList>

// What a soak has measured so far, and what went wrong.
struct SoakFigures {
    int daysPlanned = 0;
    int daysPlayed = 0;
    qint64 readings = 0;

    // Resident sizes (VmRSS) in bytes: after the warm-up hour, whose
    // readings are not counted in the growth, and at the latest look.
    qint64 warmupReadings = 0;
    qint64 residentAfterWarmup = -1;
    qint64 residentNow = -1;

    // The autosave ticks' cost on the UI thread.
    qint64 autosavePeriodMs = 0;
    qsizetype autosaveTicks = 0;
    double autosaveMedianMs = 0;
    double autosaveMaxMs = 0;

    int crossingsAbove = 0;
    int crossingsBelow = 0;
    int recoveries = 0;
    int alarmMails = 0;
    int returnMails = 0;
    QStringList missingMails = {};
    QStringList unexpectedMails = {};
    int failedSends = 0;

    int alarmWaits = 0;
    int balloons = 0;
    int chartRedraws = 0;
    // The window ended, stopped acquiring, showed a box, or a reading threw.
    QStringList faults = {};

    // Bytes per reading from the warm-up hour on; 0 before there is any.
    double growthPerReading() const;
    bool passed() const;
};
