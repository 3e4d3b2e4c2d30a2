#pragma once

// Seconds to wait before the next attempt to reach the broker after
// `failures` attempts in a row failed (1 or more): one second, doubled each
// time, never more than a minute.
int RetrySeconds(int failures);

inline constexpr int MaxRetrySeconds = 60;
