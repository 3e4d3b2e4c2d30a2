#pragma once

#include "platform/PowerControl.h"

// Counts the power-off requests and answers them as told; never reaches the
// machine's power.
class FakePowerControl final : public PowerControl {
public:
    bool powerOff() override {
        ++calls;
        return accepts;
    }

    int calls = 0;
    bool accepts = true;
};
