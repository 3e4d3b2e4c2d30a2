#pragma once

#include "platform/Prompts.h"

#include <QColor>
#include <QList>
#include <QQueue>

// Records every prompt and answers from a queue, so no dialog ever blocks.
class FakePrompts final : public Prompts {
public:
    struct Shown {
        Icon icon;
        QString title;
        QString text;
        bool waited = true;            // false for a notice
        Choice choice = Choice::YesNo; // the buttons of a confirmation
    };

    void setButtonCaptions(const ButtonCaptions& captions) override { captions_ = captions; }
    void message(Icon icon, const QString& title, const QString& text) override;
    void notice(Icon icon, const QString& title, const QString& text) override;
    Answer confirm(const QString& title, const QString& text, Choice choice) override;
    QString saveFileName(const QString& title, const QString& fileName,
                         const QString& filter) override;
    QString openFileName(const QString& title, const QString& directory,
                         const QString& filter) override;
    QColor chooseColor(const QColor& current) override;
    void printPreview(QPrinter& printer, const QString& title, const PagePainter& paint) override;

    // Answers for the next confirmations; Cancel once the queue is empty.
    void setNextAnswer(Answer answer) { answers_.enqueue(answer); }
    // File names for the next file dialogs; empty (cancelled) once used up.
    void setNextFileName(const QString& name) { fileNames_.enqueue(name); }
    // The colour dialogs' answer; invalid (cancelled) unless set.
    void setColorAnswer(const QColor& colour) { colourAnswer_ = colour; }
    // Previews draw their pages into this PDF file when set.
    void setPreviewFile(const QString& pdfPath) { previewFile_ = pdfPath; }
    const QStringList& previewTitles() const { return previewTitles_; }

    const QList<Shown>& shown() const { return shown_; }
    // The captions given last.
    const ButtonCaptions& buttonCaptions() const { return captions_; }
    QStringList texts() const;
    void clear() { shown_.clear(); }

private:
    ButtonCaptions captions_;
    QList<Shown> shown_;
    QQueue<Answer> answers_;
    QQueue<QString> fileNames_;
    QColor colourAnswer_;
    QString previewFile_;
    QStringList previewTitles_;
};
