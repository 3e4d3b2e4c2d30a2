#pragma once

#include <chrono>

// The pause before the retry numbered `retry` (1 for the first): 30 s, then
// 1, 2, 4 and 8 minutes, then every 15 minutes, so that a short outage costs
// a short wait and a long one does not hammer the server.
std::chrono::seconds RetryPause(int retry);
