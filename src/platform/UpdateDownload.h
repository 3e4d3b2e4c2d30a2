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

// Fetches one offered file into a folder. It is written under a temporary
// name, hashed as it arrives, and takes its own name only when it is as long
// as the signed control file said and its hash is the one promised; otherwise
// nothing of it is left. The reply holds at most `ReadBufferBytes` at a time,
// each piece goes to the file as it comes, and the transfer stops as soon as
// more arrives than was signed or the disk would be left with less than
// `DiskMarginBytes` free: a server that sends without end can fill neither
// the memory nor the disk, nor hold up the thread's event loop for long.
class UpdateDownload final : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 ReadBufferBytes = 256 * 1024;
    static constexpr qint64 DiskMarginBytes = 64 * 1024 * 1024;

    UpdateDownload(UpdateOffer offer, const QString& folder, QObject* parent = nullptr);
    ~UpdateDownload() override;

    QString path() const { return path_; }

    // Reports through the signals, never before this returns.
    void start(QNetworkAccessManager& network, std::chrono::milliseconds transferTimeout);

signals:
    // `total` is the signed size.
    void progress(qint64 received, qint64 total);
    void finished(const QString& path);
    void failed(const QString& reason);

private:
    QString unfitToStart();
    bool roomFor(qint64 bytesToCome) const;
    void followRedirect(const QUrl& url);
    void receive();
    void stop(const QString& reason);
    void finish();
    QString failureAtEnd();
    void fail(const QString& reason);

    UpdateOffer offer_;
    QString folder_;
    QString path_;
    std::unique_ptr<QSaveFile> file_;
    QCryptographicHash hash_{QCryptographicHash::Sha256};
    qint64 received_ = 0;
    QPointer<QNetworkReply> reply_;
    QString failure_;
};
