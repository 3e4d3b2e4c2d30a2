#pragma once

// Push notifications go through the cloud account, which the alarm room does
// not hold: whoever builds the room answers for it.
class PushRequests {
public:
    virtual ~PushRequests() = default;

    // Switched on, and the sensor associated with the account.
    virtual bool pushWanted() const = 0;
    virtual void sendPush() = 0;
};
