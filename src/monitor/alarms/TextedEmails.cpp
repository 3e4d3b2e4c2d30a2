#include "TextedEmails.h"

#include "mail/EmailDispatch.h"

TextedEmails::TextedEmails(EmailDispatch& dispatch, QObject* parent)
    : QObject(parent)
    , dispatch_(dispatch) {
    // Queued: whatever the dispatch starts next when a send ends goes first.
    connect(&dispatch_, &EmailDispatch::sendEnded, this, &TextedEmails::sendWaiting,
            Qt::QueuedConnection);
}

bool TextedEmails::send(const Text& text) {
    if (dispatch_.EmailInCorso()) {
        waiting_.push_back(text);
        return true;
    }
    return sendNow(text);
}

// A send that starts prepares its e-mail before it returns.
bool TextedEmails::sendNow(const Text& text) {
    preparing_ = text;
    const bool started = dispatch_.AvviaInvioEmail();
    preparing_.reset();
    return started;
}

void TextedEmails::sendWaiting() {
    while (!waiting_.empty() && !dispatch_.EmailInCorso()) {
        const Text text = waiting_.front();
        waiting_.pop_front();
        sendNow(text);
    }
}
