#pragma once

#include <stdexcept>

// A send that cannot even start: no recipient, a sender that names no
// address, a server name or port that cannot be used. Its text is shown to
// the user after "ERRORE: ", like the errors of the SMTP conversation.
class MailError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
