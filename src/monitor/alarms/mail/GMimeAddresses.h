#pragma once

// The GMime side of MailAddresses.h, for this library's own sources only:
// GLib's headers clash with Qt's "signals" keyword, so they are compiled
// with QT_NO_KEYWORDS and no public header includes GMime.

#include "GObjectPtr.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <gmime/gmime.h>

// GMime's reading of an address list; never null (an empty list when
// nothing could be read).
GObjectPtr<InternetAddressList> ParseAddressList(const QString& addressList);

// The addr-specs of every mailbox in the list, groups included, in order.
QList<QByteArray> MailboxAddresses(InternetAddressList* list);
