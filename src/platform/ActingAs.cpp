#include "ActingAs.h"

#include <sys/fsuid.h>

// setfsuid and setfsgid answer with the identity they replace.
ActingAs::ActingAs(const std::optional<Account>& account) {
    if (!account)
        return;
    const auto group = static_cast<gid_t>(setfsgid(account->gid));
    const auto user = static_cast<uid_t>(setfsuid(account->uid));
    previous_ = Account{user, group};
}

ActingAs::~ActingAs() {
    if (!previous_)
        return;
    setfsuid(previous_->uid);
    setfsgid(previous_->gid);
}
