#pragma once

#include <QString>

#include <sys/types.h>

#include <optional>

// An account of the machine, as the file system knows it.
struct Account {
    uid_t uid = 0;
    gid_t gid = 0;
};

// While it lives, the file system takes the calling thread for `account`:
// root opens, creates and writes a user's files as that user, so the user's
// permissions hold, a link the user planted leads nowhere the user could not
// go, and what is created belongs to the user. Without an account nothing
// changes.
class ActingAs {
public:
    explicit ActingAs(const std::optional<Account>& account);
    ~ActingAs();

    ActingAs(const ActingAs&) = delete;
    ActingAs& operator=(const ActingAs&) = delete;

private:
    std::optional<Account> previous_;
};

// The account of that name, as the machine's user database has it.
std::optional<Account> AccountNamed(const QString& name);
