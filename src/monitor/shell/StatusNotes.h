#pragma once

#include <QString>

class OfficeStatusBar;

// The status bar's free text panel carries two notes: which alarm limit is
// exceeded and since when, and how many messages wait for a retry. The
// alarm comes first: it is what the user must see.
class StatusNotes {
public:
    explicit StatusNotes(OfficeStatusBar& bar);

    void setAlarm(const QString& text);
    void setWaiting(const QString& text);

private:
    void show();

    OfficeStatusBar& bar_;
    QString alarm_;
    QString waiting_;
};
