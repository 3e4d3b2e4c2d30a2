#pragma once

#include "common/log/DiagnosticLog.h"

class Clock;
class Prompts;

// How the service manager writes the diagnostic log: its own origin tag, the
// bare file name when the data folder cannot be made, and lines that cannot
// be written told to the user in a box that holds up nothing. Run as the
// user, it writes the log their monitor writes.
LogSetup ManagerLogSetup(const Clock& clock, Prompts& prompts);
