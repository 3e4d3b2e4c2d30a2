#pragma once

#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

class QNetworkReply;

// What the control file and the offered file are fetched alike with.

// Only http: and https: addresses with a host are fetched.
bool IsWebUrl(const QUrl& url);

// The offered file comes over https: only; plain http: is left to this
// machine's own loopback addresses, where a test or a local mirror serves it
// and no one on the way can change it.
bool IsDownloadUrl(const QUrl& url);

// True for a name that, put after the folder and a "/", names a file right in
// that folder: not empty, not "." or "..", no "..", no path separator, no ":"
// (a Qt resource path starts with one, and on Windows it names a drive or a
// stream), no control character.
bool IsPlainFileName(const QString& name);

// The name the offered file is saved under: the last segment of its
// address, decoded, when that is a plain file name.
std::optional<QString> DownloadFileName(const QUrl& url);

// Redirects followed, but never from https: down to http:.
QNetworkRequest UpdateRequest(const QUrl& url, std::chrono::milliseconds transferTimeout);

// Why a finished transfer brought no usable body; empty when it did.
QString TransferFailure(const QNetworkReply& reply);
