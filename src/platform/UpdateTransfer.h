#pragma once

#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <chrono>

class QNetworkReply;

// What the control file and the offered file are fetched alike with.

// Only http: and https: addresses with a host are fetched.
bool IsWebUrl(const QUrl& url);

// Redirects followed, but never from https: down to http:.
QNetworkRequest UpdateRequest(const QUrl& url, std::chrono::milliseconds transferTimeout);

// Why a finished transfer brought no usable body; empty when it did.
QString TransferFailure(const QNetworkReply& reply);
