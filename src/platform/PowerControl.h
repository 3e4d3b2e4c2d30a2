#pragma once

// Switches the machine off.
class PowerControl {
public:
    virtual ~PowerControl() = default;

    // Asks for an immediate power-off that running programs cannot hold up;
    // true when the request was accepted.
    virtual bool powerOff() = 0;
};
