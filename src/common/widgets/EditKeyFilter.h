#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLineEdit;

// Refuses the characters an edit's rule rejects as they are typed. Keys that
// type no printable character (backspace, arrows, shortcuts) always pass.
class EditKeyFilter : public QObject {
    Q_OBJECT

public:
    // `accepts` sees the typed character and the edit's text before it.
    using Rule = std::function<bool(QChar typed, const QString& current)>;

    // Watches `edit` for as long as the edit lives.
    EditKeyFilter(QLineEdit* edit, Rule accepts);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit_;
    Rule accepts_;
};
