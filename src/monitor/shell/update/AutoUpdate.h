#pragma once

#include "UpdateSource.h"

#include <QObject>

#include <functional>
#include <memory>

class Prompts;
class QTimer;

// The automatic check for updates: two seconds after the start, then every
// seven days while the program runs, when the user wanted it at the start.
// A newer version is announced without waiting for the user and fetched in
// the background, then offered to be opened; a failure only reaches the
// update log.
class AutoUpdate : public QObject {
    Q_OBJECT

public:
    static constexpr int WeekMs = 604800000;

    // `announcement` gives the text that tells of a newer version, in the
    // language then active.
    AutoUpdate(QTimer& timer, UpdateSource source, Prompts& prompts,
               std::function<QString()> announcement, QObject* parent = nullptr);
    ~AutoUpdate() override;

    void TimerAutoUpdateTimer();

Q_SIGNALS:
    // The newer version was fetched and verified into `path`.
    void downloaded(const QString& path);

private:
    void announce();

    QTimer& timer_;
    UpdateSource source_;
    Prompts& prompts_;
    std::function<QString()> announcement_;
    std::unique_ptr<UpdateChecker> checker_;
};
