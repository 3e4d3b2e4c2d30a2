/*
 * Runs one administrator's step as a child process and turns the way it ended into an AdminReply.
 * run() blocks its caller through start, input, wait and exit code, and Failure() words the
 * endings that are not the admin program's own answer. Nothing is kept between calls but the
 * command, so each step asks pkexec anew.
 */
#include "AdminProgram.h"

#include "platform/DataFolders.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// The admin program's own codes: done, not done, a step it does not know.
constexpr int Done = 0;
// run() takes the whole range from Done to Unknown as the admin program's own, so a 1 counts as
// answered but not done.
constexpr int Unknown = 2;

// pkexec's own codes: the authorization was refused or the prompt dismissed,
// or it could not start the program.
constexpr int NotAuthorized = 126;
constexpr int NotStarted = 127;

QString Failure(const QProcess& process, const QString& report) {
    if (process.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("the administrator's step ended abnormally");
    if (process.exitCode() == NotAuthorized)
        return QStringLiteral("the administrator's authorization was not given");
    // A 127 that comes with text on standard error falls through, and that text is returned
    // instead.
    if (process.exitCode() == NotStarted && report.isEmpty())
        return QStringLiteral("the administrator's step could not be started");
    return report.isEmpty()
               ? QStringLiteral("the administrator's step failed (%1)").arg(process.exitCode())
               : report;
}

} // namespace

AdminProgram::AdminProgram(QStringList command)
    : command_(std::move(command)) {}

AdminReply AdminProgram::run(const QStringList& arguments, const QByteArray& input,
                             const QString& outputFile) const {
    if (command_.isEmpty() || command_.first().isEmpty())
        return {false, false,
                QStringLiteral("pkexec is not installed: the service's setup needs it to "
                               "ask for the administrator's password")};
    QProcess process;
    // The redirection has to be set before start() to take effect.
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(command_.first(), command_.mid(1) + arguments);
    if (!process.waitForStarted())
        return {false, false,
                command_.first() + QStringLiteral(" cannot be started: ") + process.errorString()};
    process.write(input);
    // Closing the channel gives the child its end of input; one that reads to the end would
    // otherwise wait until the time runs out.
    process.closeWriteChannel();
    if (!process.waitForFinished(AnswerWaitMs)) {
        process.kill();
        // Waits for the killed child to end before the QProcess is destroyed.
        process.waitForFinished();
        return {false, false, QStringLiteral("the administrator's step was not answered in time")};
    }
    const QString report = QString::fromUtf8(process.readAllStandardError()).trimmed();
    const bool normal = process.exitStatus() == QProcess::NormalExit;
    if (normal && process.exitCode() >= Done && process.exitCode() <= Unknown)
        return {process.exitCode() == Done, true, report};
    return {false, false, Failure(process, report)};
}

QStringList MachineAdminCommand() {
    const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    if (pkexec.isEmpty())
        return {};
    return {pkexec, DataFolders::programDir() + QStringLiteral("ventaro_service_admin")};
}
