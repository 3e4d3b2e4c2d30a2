#pragma once

// Every user of the struct works with its members, so their classes come
// with it.
#include "AlarmsPage.h"
#include "EmailPage.h"
#include "SmsPage.h"

#include <QPushButton>
#include <QTabWidget>

// Every named element of the alarm settings dialog: the three pages with
// their controls, the pager and the button. Each object's objectName is its
// member's name, which is also its identifier in the translation table. The
// dialog owns them all; this struct only points at them.
struct AlarmDialogWidgets : AlarmsPageWidgets, EmailPageWidgets, SmsPageWidgets {
    QTabWidget* AdvOfficePager1 = nullptr;
    AlarmsPage* AdvOfficePage1 = nullptr;
    EmailPage* AdvOfficePage2 = nullptr;
    SmsPage* AdvOfficePage3 = nullptr;
    QPushButton* OK = nullptr;
};
