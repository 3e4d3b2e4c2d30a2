/*
 * Turns the timeouts of a timer it does not own into update checks: each one builds a fresh
 * checker from the source, a found version leads to a notice and a download, and a finished
 * download goes out as this class's own signal. The first timeout depends on whoever starts the
 * timer.
 */
#include "AutoUpdate.h"

#include "common/log/DiagnosticLog.h"
#include "platform/Prompts.h"

#include <QCoreApplication>
#include <QTimer>

AutoUpdate::AutoUpdate(QTimer& timer, UpdateSource source, Prompts& prompts,
                       std::function<QString()> announcement, QObject* parent)
    : QObject(parent)
    , timer_(timer)
    , source_(std::move(source))
    , prompts_(prompts)
    , announcement_(std::move(announcement)) {
    connect(&timer_, &QTimer::timeout, this, &AutoUpdate::TimerAutoUpdateTimer);
}

AutoUpdate::~AutoUpdate() = default;

// Whatever the check finds, the next one comes a week later; a check still
// running then gives way to the new one.
void AutoUpdate::TimerAutoUpdateTimer() {
    WriteLog(QStringLiteral("Autoupdate check"));
    timer_.stop();
    // Replacing the checker destroys the old one and its connections with it.
    checker_ = std::make_unique<UpdateChecker>(source_());
    connect(checker_.get(), &UpdateChecker::updateAvailable, this, &AutoUpdate::announce);
    connect(checker_.get(), &UpdateChecker::downloaded, this, &AutoUpdate::downloaded);
    checker_->check();
    timer_.setInterval(WeekMs);
    timer_.start();
}

void AutoUpdate::announce() {
    prompts_.notice(Prompts::Icon::Information, QCoreApplication::applicationName(),
                    announcement_());
    checker_->download();
    WriteLog(QStringLiteral("Autoupdate NewVersionAvailable"));
}
