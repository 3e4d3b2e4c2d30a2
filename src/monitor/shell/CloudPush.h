#pragma once

#include "monitor/alarms/PushRequests.h"
#include "monitor/cloud/CloudLink.h"

// The alarm room's push notifications, sent through the cloud account.
class CloudPush final : public PushRequests {
public:
    explicit CloudPush(CloudLink& cloud)
        : cloud_(cloud) {}

    bool pushWanted() const override { return cloud_.pushWanted(); }
    void sendPush() override { cloud_.InviaPush(); }

private:
    CloudLink& cloud_;
};
