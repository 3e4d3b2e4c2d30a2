#pragma once

#include <QTextDocument>

// The document of the SMS reply box. A reply page comes from outside the
// program: its images and style sheets are never fetched, not even from a
// local file, which could be as endless as /dev/zero.
class InertReplyDocument final : public QTextDocument {
    Q_OBJECT

public:
    explicit InertReplyDocument(QObject* parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};
