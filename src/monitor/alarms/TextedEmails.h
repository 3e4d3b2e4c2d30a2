#pragma once

#include <QObject>
#include <QString>

#include <deque>
#include <optional>

class EmailDispatch;

// The alarm room's e-mails that carry a subject and text of their own
// instead of the dialog's. The dispatch prepares an e-mail as it starts it,
// so one of these is handed over only while no send runs: at once, or once
// the running send has ended.
class TextedEmails : public QObject {
    Q_OBJECT

public:
    struct Text {
        QString subject;
        QString body;
    };

    explicit TextedEmails(EmailDispatch& dispatch, QObject* parent = nullptr);

    // False when the e-mail could not be prepared; one that has to wait
    // counts as on its way.
    bool send(const Text& text);
    // The text of the e-mail being prepared now, when it is one of these.
    const std::optional<Text>& preparing() const { return preparing_; }

private:
    bool sendNow(const Text& text);
    void sendWaiting();

    EmailDispatch& dispatch_;
    std::optional<Text> preparing_;
    std::deque<Text> waiting_;
};
