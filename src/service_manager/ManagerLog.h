#pragma once

#include "common/log/DiagnosticLog.h"
#include "platform/DataFolders.h"

class Clock;
class Prompts;

// How the service manager writes the diagnostic log: its own origin tag, the
// bare file name when the data folder cannot be made, and lines that cannot
// be written told to the user in a box that holds up nothing.
//
// Raised to root by a user, it writes that user's log, the one their monitor
// writes, as that user; otherwise the common data folder's.
LogSetup ManagerLogSetup(const Clock& clock, Prompts& prompts,
                         const QString& userFolder = DataFolders::invokingUserDataDir(),
                         const std::optional<Account>& user = DataFolders::invokingAccount());
