/*
 * Doubles the wait from 1 second up to MaxRetrySeconds: three failures give 4, if the cap allows.
 */
#include "MqttBackoff.h"

#include <algorithm>

int RetrySeconds(int failures) {
    int seconds = 1;
    // Stopping at the cap also keeps a long run of failures from overflowing the int.
    for (int i = 1; i < failures && seconds < MaxRetrySeconds; ++i)
        seconds *= 2;
    return std::min(seconds, MaxRetrySeconds);
}
