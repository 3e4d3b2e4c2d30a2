#pragma once

#include <functional>

// Switches the machine off.
class PowerControl {
public:
    using Answer = std::function<void(bool accepted)>;

    virtual ~PowerControl() = default;

    // Asks for an immediate power-off that running programs cannot hold up.
    // Returns at once, whatever the system does with the request: `answered`
    // runs later on the calling thread, with whether it was accepted.
    virtual void powerOff(Answer answered) = 0;
};
