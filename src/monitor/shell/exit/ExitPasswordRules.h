#pragma once

#include <QString>

class StoredExitPassword;

// What the exit dialog allows, given the stored password and the text typed
// into its password edit.
namespace ExitPasswordRules {

// The verdict on the user's change of "Chiusura con password".
enum class SwitchChange {
    Stands,
    NoPassword,    // nothing stored and nothing typed: there is nothing to protect with
    WrongPassword, // a password is stored and the typed text is not it
};
SwitchChange JudgeSwitchChange(const StoredExitPassword& stored, const QString& typed);

// With the switch off the exit needs no password, even when one is stored.
bool ExitAllowed(bool switchOn, const StoredExitPassword& stored, const QString& typed);

bool ResetAllowed(const StoredExitPassword& stored, const QString& typed);

// Whether closing the dialog writes the typed text as the password: a first
// password, or the stored one typed again.
bool StoreOnClose(bool switchOn, const StoredExitPassword& stored, const QString& typed);

} // namespace ExitPasswordRules
