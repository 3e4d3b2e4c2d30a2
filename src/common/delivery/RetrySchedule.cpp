/*
 * Picks a retry's pause from a short table.
 */
#include "RetrySchedule.h"

#include <algorithm>

std::chrono::seconds RetryPause(int retry) {
    using namespace std::chrono_literals;
    constexpr std::chrono::seconds Growing[] = {30s, 60s, 120s, 240s, 480s};
    constexpr int steps = int(std::size(Growing));
    // Retry 5 gives 480 s, retry 6 gives 900 s.
    return retry <= steps ? Growing[std::max(retry, 1) - 1] : 900s;
}
