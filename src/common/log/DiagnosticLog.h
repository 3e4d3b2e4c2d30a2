#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class Clock;

// The diagnostic log: one plain-text file that both programs append to, one
// line per call, opened and closed each time.
//
// A line that cannot be written never stops the caller: logging comes before
// alarm e-mails and the power-off, which must happen on a full disk too.

struct LogSetup {
    // "[57523] " for the monitor, "[Ventaro_Service] " for the service manager.
    QString originTag;
    // Used when the common data folder cannot be created.
    QString fallbackPath;
    // The source of the time stamps; must outlive the log.
    const Clock* clock = nullptr;
    // Told why when lines start being lost, and again only once a line was
    // written since; the reason always goes to the standard error too.
    std::function<void(const QString& reason)> reportFailure = {};
};

// The monitor's run number: the elapsed fraction of the day at start, times
// 100000, rounded ("57523" at about 13:48:20; "0" at midnight).
QString RunNumber(const QTime& timeOfDay);

// One complete line, CR LF included. Control characters in the message are
// replaced, so no text can end a line early or forge another.
QString LogLine(const QDateTime& when, const QString& originTag, const QString& message);

// Fixes the log file: the common data folder (created with its parents) +
// "Ventaro.log", or the fallback when the folder cannot be created.
void InitLog(const LogSetup& setup);

// Appends one line; a line that cannot be written is lost and reported.
void WriteLog(const QString& message);

// The log file in use; empty before InitLog.
QString LogFilePath();
// The update checker's own log beside it.
QString UpdateLogPath();
