/*
 * Decides what the exit dialog permits by comparing the typed text with the stored password,
 * without changing either. Each rule settles the case of no stored password before it relies on a
 * match.
 */
#include "ExitPasswordRules.h"

#include "StoredExitPassword.h"

namespace ExitPasswordRules {

SwitchChange JudgeSwitchChange(const StoredExitPassword& stored, const QString& typed) {
    if (stored.isEmpty())
        return typed.isEmpty() ? SwitchChange::NoPassword : SwitchChange::Stands;
    return stored.matches(typed) ? SwitchChange::Stands : SwitchChange::WrongPassword;
}

bool ExitAllowed(bool switchOn, const StoredExitPassword& stored, const QString& typed) {
    return !switchOn || stored.isEmpty() || stored.matches(typed);
}

bool ResetAllowed(const StoredExitPassword& stored, const QString& typed) {
    return stored.isEmpty() || stored.matches(typed);
}

bool StoreOnClose(bool switchOn, const StoredExitPassword& stored, const QString& typed) {
    // Typing the stored password again writes it anew, which turns one kept as clear text into a
    // hash.
    return switchOn && !typed.isEmpty() && (stored.isEmpty() || stored.matches(typed));
}

} // namespace ExitPasswordRules
