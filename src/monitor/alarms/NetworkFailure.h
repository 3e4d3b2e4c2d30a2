#pragma once

#include <QNetworkReply>

// A failure that says nothing of the peer's will: it could not be reached or
// did not answer, which may pass. A redirect refused, too many of them, or
// one to an unknown protocol comes back the same way every time.
inline bool NetworkFailureMayPass(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::ProtocolUnknownError:
        return false;
    default:
        return true;
    }
}
