#include "DiagnosticLog.h"

#include "platform/Clock.h"
#include "platform/DataFolders.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <optional>
#include <utility>

namespace {

const QString LogFileName = QStringLiteral("Ventaro.log");
const QString UpdateLogFileName = QStringLiteral("update.log");

// Set by InitLog; only the UI thread logs.
struct LogState {
    QString filePath;
    QString updateLogPath;
    QString originTag;
    const Clock* clock = nullptr;
    std::function<void(const QString&)> reportFailure;
    bool failing = false;
};

LogState& state() {
    static LogState log;
    return log;
}

bool breaksLine(QChar c) {
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

// Messages carry outside text (device names, server replies): a line break in
// one must not end the line early or forge a line of its own.
QString oneLine(QString message) {
    for (QChar& c : message) {
        if (breaksLine(c))
            c = u' ';
    }
    return message;
}

QString timeStamp(const QDateTime& when) {
    const QString date = when.date().toString(QStringLiteral("dd/MM/yy"));
    if (when.time().msecsSinceStartOfDay() == 0)
        return date;
    return date + u' ' + when.time().toString(QStringLiteral("HH:mm:ss"));
}

QString folderOf(const QString& filePath) {
    return filePath.left(filePath.lastIndexOf(u'/') + 1);
}

QString failure(const QString& action, const QString& path, const QString& error) {
    return QStringLiteral("Cannot %1 the log file %2: %3").arg(action, path, error);
}

// Why the line was not written, nothing when it was.
std::optional<QString> appendToFile(const QString& path, const QByteArray& line) {
    // O_APPEND and one unbuffered write per line: lines from several
    // processes land whole, one after another, and none is lost.
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Unbuffered))
        return failure(QStringLiteral("open"), path, file.errorString());
    const bool written = file.write(line) == line.size();
    const QString writeError = file.errorString();
    file.close();
    if (!written)
        return failure(QStringLiteral("write"), path, writeError);
    if (file.error() != QFileDevice::NoError)
        return failure(QStringLiteral("close"), path, file.errorString());
    return std::nullopt;
}

// Once per run of lost lines: a full disk must not raise a box per reading.
void noteOutcome(LogState& log, const std::optional<QString>& failed) {
    const bool wasFailing = std::exchange(log.failing, failed.has_value());
    if (!failed || wasFailing)
        return;
    std::fprintf(stderr, "%s\n", qPrintable(*failed));
    if (log.reportFailure)
        log.reportFailure(*failed);
}

} // namespace

QString RunNumber(const QTime& timeOfDay) {
    constexpr double MsecsPerDay = 24.0 * 60 * 60 * 1000;
    return QString::number(qRound64(timeOfDay.msecsSinceStartOfDay() / MsecsPerDay * 100000));
}

QString LogLine(const QDateTime& when, const QString& originTag, const QString& message) {
    return timeStamp(when) + u'\t' + originTag + oneLine(message) + QStringLiteral("\r\n");
}

void InitLog(const LogSetup& setup) {
    const QString filePath = DataFolders::makeCommonDataDir()
                                 ? DataFolders::commonDataDir() + LogFileName
                                 : setup.fallbackPath;
    state() = {filePath, folderOf(filePath) + UpdateLogFileName, setup.originTag, setup.clock,
               setup.reportFailure};
}

void WriteLog(const QString& message) {
    LogState& log = state();
    if (log.filePath.isEmpty() || !log.clock) {
        noteOutcome(log, QStringLiteral("The diagnostic log has no file: InitLog has not set one"));
        return;
    }
    noteOutcome(log, appendToFile(log.filePath,
                                  LogLine(log.clock->now(), log.originTag, message).toUtf8()));
}

QString LogFilePath() {
    return state().filePath;
}

QString UpdateLogPath() {
    return state().updateLogPath;
}
