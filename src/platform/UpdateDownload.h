#pragma once

#include "UpdateControlFile.h"

#include <QCryptographicHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

// The name an offered file is saved under in the download folder: the last
// segment of its address, cut to what follows any path separator it hides,
// so that it can never name a place outside the folder.
QString DownloadFileName(const QUrl& url);

// Fetches one offered file into a folder. It is written under a temporary
// name, hashed as it arrives, and takes its own name only when the hash is the
// one the signed control file promised; otherwise nothing of it is left.
class UpdateDownload final : public QObject {
    Q_OBJECT

public:
    UpdateDownload(UpdateOffer offer, const QString& folder, QObject* parent = nullptr);
    ~UpdateDownload() override;

    QString path() const { return path_; }

    // Reports through the signals, never before this returns.
    void start(QNetworkAccessManager& network, std::chrono::milliseconds transferTimeout);

signals:
    void progress(qint64 received, qint64 total);
    void finished(const QString& path);
    void failed(const QString& reason);

private:
    void receive();
    void finish();
    void fail(const QString& reason);

    UpdateOffer offer_;
    QString folder_;
    QString path_;
    std::unique_ptr<QSaveFile> file_;
    QCryptographicHash hash_{QCryptographicHash::Sha256};
    QPointer<QNetworkReply> reply_;
    QString failure_;
};
