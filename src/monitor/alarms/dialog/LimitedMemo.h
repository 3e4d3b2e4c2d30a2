#pragma once

#include <QPlainTextEdit>

// A memo that takes no more than a number of characters from the keyboard
// or the clipboard, a line break counting two as the SMS gateway counts it.
// Text set by the program is not cut.
class LimitedMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    LimitedMemo(qsizetype maxLength, QWidget* parent = nullptr);

    qsizetype maxLength() const { return maxLength_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // How many characters may still be added in place of the selection.
    qsizetype room() const;

    qsizetype maxLength_;
};
