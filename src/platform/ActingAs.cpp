/*
 * Switches the calling thread's file-system group and user on construction and puts the replaced
 * pair back, in reverse order, on destruction, so an object must be created and destroyed on the
 * same thread.
 */
#include "ActingAs.h"

#include <pwd.h>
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

std::optional<Account> AccountNamed(const QString& name) {
    const passwd* entry = getpwnam(name.toLocal8Bit().constData());
    if (!entry)
        return std::nullopt;
    return Account{entry->pw_uid, entry->pw_gid};
}
