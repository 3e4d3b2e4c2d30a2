#pragma once

#include "platform/Prompts.h"

#include <QList>
#include <QQueue>

// Records every prompt and answers from a queue, so no dialog ever blocks.
class FakePrompts final : public Prompts {
public:
    struct Shown {
        Icon icon;
        QString title;
        QString text;
    };

    void message(Icon icon, const QString& title, const QString& text) override;
    Answer confirm(const QString& title, const QString& text) override;
    QString saveFileName(const QString& title, const QString& fileName,
                         const QString& filter) override;
    QString openFileName(const QString& title, const QString& directory,
                         const QString& filter) override;

    // Answers for the next confirmations; Cancel once the queue is empty.
    void setNextAnswer(Answer answer) { answers_.enqueue(answer); }
    // File names for the next file dialogs; empty (cancelled) once used up.
    void setNextFileName(const QString& name) { fileNames_.enqueue(name); }

    const QList<Shown>& shown() const { return shown_; }
    QStringList texts() const;
    void clear() { shown_.clear(); }

private:
    QList<Shown> shown_;
    QQueue<Answer> answers_;
    QQueue<QString> fileNames_;
};
