#pragma once

#include "platform/UpdateChecker.h"

#include <functional>

// Where checks for updates look and what they trust, asked afresh for each
// check so that a changed address counts at once.
using UpdateSource = std::function<UpdateChecker::Settings()>;
