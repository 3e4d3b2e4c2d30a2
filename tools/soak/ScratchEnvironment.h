#pragma once

#include <QTemporaryDir>

// A private home for one run, made before the application: the settings,
// data and log folders, the temporary files (the SMTP server's spool among
// them) and the session bus address all point into a temporary folder, as
// each test's do, so nothing reaches the user's own files. Removed with
// this object. The display is offscreen unless one was chosen.
class ScratchEnvironment {
public:
    ScratchEnvironment();

    bool isValid() const { return valid_; }
    QString path() const { return dir_.path(); }

private:
    bool redirect(const char* variable, const QString& folder);

    QTemporaryDir dir_;
    bool valid_ = false;
};
