// A reply of the cloud server, read both as a login reply and as the reply
// to a sensor check.

#include "FuzzSupport.h"
#include "monitor/cloud/CloudReplies.h"
#include "monitor/cloud/SensorCodeRules.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body = Bytes(data, size);
    const std::optional<LoginReply> login = ReadLoginReply(body);
    const std::optional<bool> check = ReadCheckReply(body);
    if (login) {
        Require(check.has_value(), "a readable login reply is a readable check reply");
        Require(login->accepted == *check, "both read the same user_ok");
        Require(login->accepted || !login->codes, "a rejected login carries no codes");
        if (login->codes) {
            Require(login->codes->size() <= MaxSensorCodes, "the code list is bounded");
            Require(std::all_of(login->codes->begin(), login->codes->end(),
                                [](const QString& code) { return IsSensorCode(code); }),
                    "the list holds only sensor codes");
        }
    }
    return 0;
}
