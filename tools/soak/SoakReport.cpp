/*
 * Turns a SoakFigures into text: a single line for each day's progress and an aligned table for
 * the end of the run. Both only format what the figures hold and share the helpers for sizes and
 * times. The table closes with the verdict, which lists the reasons when the run did not pass.
 */
#include "SoakReport.h"

#include "SoakFigures.h"

namespace {

// A negative size is the mark for one that could not be read. 1572864 bytes read as "1.5 MiB".
QString Mebibytes(qint64 bytes) {
    return bytes < 0
               ? QStringLiteral("unknown")
               : QString::number(double(bytes) / (1024 * 1024), 'f', 1) + QStringLiteral(" MiB");
}

QString Milliseconds(double ms) {
    return QString::number(ms, 'f', 3) + QStringLiteral(" ms");
}

// Pads the name to 28 characters so that the values line up. A longer name is not cut, but it
// would push its value out of the column.
QString Row(const QString& name, const QString& value) {
    return name.leftJustified(28) + value + QLatin1Char('\n');
}

// The reasons come from the same three lists that passed() tests, so a failed run names at least
// one. A list added to passed() needs its lines here too.
QString Verdict(const SoakFigures& f) {
    if (f.passed())
        return QStringLiteral("ok\n");
    QStringList reasons = f.faults;
    for (const QString& mail : f.missingMails)
        reasons.append(QStringLiteral("missing e-mail: ") + mail);
    for (const QString& mail : f.unexpectedMails)
        reasons.append(QStringLiteral("unexpected e-mail: ") + mail);
    return QStringLiteral("FAILED\n  ") + reasons.join(QStringLiteral("\n  ")) + QLatin1Char('\n');
}

} // namespace

// Each arg() fills the lowest-numbered marker still left, so the calls must keep the order of the
// numbers; %10 is read as marker ten, not as %1 and a 0. Received e-mails stand before the events
// that call for them: a full day has eight three-hour cycles, four above and four below, so both
// pairs read 8/8 when all have arrived.
QString ProgressLine(const SoakFigures& f) {
    return QStringLiteral("day %1 of %2: %3 readings, resident %4, %5/%6 alarm and %7/%8 return "
                          "e-mails, %9 autosave ticks (median %10)\n")
        .arg(f.daysPlayed)
        .arg(f.daysPlanned)
        .arg(f.readings)
        .arg(Mebibytes(f.residentNow))
        .arg(f.alarmMails)
        .arg(f.crossingsAbove + f.crossingsBelow)
        .arg(f.returnMails)
        .arg(f.recoveries)
        .arg(f.autosaveTicks)
        .arg(Milliseconds(f.autosaveMedianMs));
}

QString Summary(const SoakFigures& f) {
    const int crossings = f.crossingsAbove + f.crossingsBelow;
    // The verdict ends in a line break and Row() adds its own, so chopped(1) takes one off the
    // last row; it binds to that row alone, not to the whole sum. The autosave period is turned
    // from milliseconds into minutes, 600000 into 10.
    return Row(QStringLiteral("simulated days"), QString::number(f.daysPlayed)) +
           Row(QStringLiteral("readings played"), QString::number(f.readings)) +
           Row(QStringLiteral("resident size (VmRSS)"),
               QStringLiteral("%1 after the warm-up hour (%2 readings), %3 at the end")
                   .arg(Mebibytes(f.residentAfterWarmup))
                   .arg(f.warmupReadings)
                   .arg(Mebibytes(f.residentNow))) +
           Row(QStringLiteral("growth per reading"),
               QStringLiteral("%1 bytes (VmRSS, end minus warm-up hour, over the readings "
                              "after it)")
                   .arg(f.growthPerReading(), 0, 'f', 1)) +
           Row(QStringLiteral("autosave tick, UI thread"),
               QStringLiteral("median %1, max %2 over %3 ticks, one every %4 simulated min")
                   .arg(Milliseconds(f.autosaveMedianMs), Milliseconds(f.autosaveMaxMs))
                   .arg(f.autosaveTicks)
                   .arg(f.autosavePeriodMs / 60000)) +
           Row(QStringLiteral("limit crossings played"),
               QStringLiteral("%1 (%2 above, %3 below); alarm e-mails received: %4")
                   .arg(crossings)
                   .arg(f.crossingsAbove)
                   .arg(f.crossingsBelow)
                   .arg(f.alarmMails)) +
           Row(QStringLiteral("recoveries played"),
               QStringLiteral("%1; return e-mails received: %2")
                   .arg(f.recoveries)
                   .arg(f.returnMails)) +
           Row(QStringLiteral("other e-mails received"),
               QString::number(f.unexpectedMails.size())) +
           Row(QStringLiteral("failed sends"), QString::number(f.failedSends)) +
           Row(QStringLiteral("balloons shown"), QString::number(f.balloons)) +
           Row(QStringLiteral("alarm waits ended"), QString::number(f.alarmWaits)) +
           Row(QStringLiteral("chart redraws"), QString::number(f.chartRedraws)) +
           Row(QStringLiteral("result"), Verdict(f)).chopped(1);
}
