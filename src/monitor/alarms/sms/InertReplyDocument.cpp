/*
 * Answers each resource lookup with an invalid QVariant, bypassing QTextDocument's own loading.
 */
#include "InertReplyDocument.h"

#include <QVariant>

InertReplyDocument::InertReplyDocument(QObject* parent)
    : QTextDocument(parent) {}

QVariant InertReplyDocument::loadResource(int, const QUrl&) {
    return {};
}
