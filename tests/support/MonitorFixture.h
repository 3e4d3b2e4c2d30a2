#pragma once

// A monitor started the way the program starts it, with stand-ins only for
// what must not leave a test: the clock, the prompts (unless real ones are
// given) and the desktop shell. It checks for updates by itself only where a
// test stores "AutoUpdate", since the check's first timer runs on the wall
// clock and would log at a moment no test chooses; checks go to a closed port
// of loopback unless the settings name another address.
// Its HID devices are those of the backend given, none without one. For
// tests that link the windows.

#include "FakeClock.h"
#include "FakeNotifications.h"
#include "FakePowerControl.h"
#include "FakePrompts.h"
#include "FakeShell.h"
#include "LogMessages.h"
#include "common/log/DiagnosticLog.h"
#include "monitor/display/HistoryChart.h"
#include "monitor/shell/MonitorApp.h"
#include "monitor/shell/TMainForm.h"
#include "platform/DataFolders.h"

#include <QFile>
#include <QSettings>

class MonitorFixture {
public:
    // Boxes go to `shownPrompts` instead of the fake when given.
    explicit MonitorFixture(const QString& settingsFile = DataFolders::settingsFile(),
                            HidBackend* hid = nullptr, Prompts* shownPrompts = nullptr)
        : app(Platform{&clock, hid, shownPrompts ? shownPrompts : &prompts, &shell, &notifications,
                       &power},
              withUpdatesOnLoopback(settingsFile)) {}
    explicit MonitorFixture(HidBackend* hid)
        : MonitorFixture(DataFolders::settingsFile(), hid) {}

    bool start() { return app.start(); }
    TMainForm& form() { return app.mainForm(); }
    const MainWidgets& w() { return app.mainForm().widgets(); }

    // Port 9 of loopback refuses every connection.
    static const QString& withUpdatesOnLoopback(const QString& settingsFile) {
        QSettings raw(settingsFile, QSettings::IniFormat);
        if (!raw.contains(QStringLiteral("update_url")))
            raw.setValue(QStringLiteral("update_url"),
                         QStringLiteral("http://127.0.0.1:9/update.json"));
        if (!raw.contains(QStringLiteral("AutoUpdate")))
            raw.setValue(QStringLiteral("AutoUpdate"), 0);
        return settingsFile;
    }

    FakeClock clock;
    FakePrompts prompts;
    FakeShell shell;
    FakeNotifications notifications;
    FakePowerControl power;
    MonitorApp app;
};

// The messages the diagnostic log gained since this object was made.
class LogTail {
public:
    LogTail()
        : start_(QFile(path()).size()) {}

    QStringList messages() const { return LogMessages(path(), start_); }

    static QString path() {
        return LogFilePath().isEmpty()
                   ? DataFolders::commonDataDir() + QStringLiteral("Ventaro.log")
                   : LogFilePath();
    }

private:
    qint64 start_;
};

// Values written straight into the settings file, as an earlier run left them.
inline void storeSetting(const QString& name, const QVariant& value) {
    QSettings raw(DataFolders::settingsFile(), QSettings::IniFormat);
    raw.setValue(name, value);
}

inline QVariant storedSetting(const QString& name) {
    QSettings raw(DataFolders::settingsFile(), QSettings::IniFormat);
    return raw.value(name);
}

inline void clearSettings() {
    QFile::remove(DataFolders::settingsFile());
}
