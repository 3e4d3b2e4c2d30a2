// An address list as people type it into the alarm e-mail's recipients,
// down to the addresses that go into RCPT TO.

#include "FuzzSupport.h"
#include "monitor/alarms/mail/MailAddresses.h"
#include "monitor/alarms/mail/MailLibraries.h"

#include <algorithm>

namespace {

// What no SMTP command may carry inside an address.
bool IsControl(char c) {
    return quint8(c) < 0x20 || quint8(c) == 0x7F;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InitMailLibraries();
    const QList<QByteArray> addresses = RecipientAddresses(QString::fromUtf8(Bytes(data, size)));
    for (const QByteArray& address : addresses) {
        Require(!address.isEmpty(), "no empty address");
        Require(std::none_of(address.begin(), address.end(), IsControl),
                "no address carries a control character");
    }
    return 0;
}
