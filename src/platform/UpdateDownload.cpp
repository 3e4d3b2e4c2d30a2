#include "UpdateDownload.h"

#include "UpdateTransfer.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>

namespace {

const QString FallbackName = QStringLiteral("ventaro-update");

} // namespace

QString DownloadFileName(const QUrl& url) {
    QString segment = url.fileName(QUrl::FullyDecoded);
    segment.replace(u'\\', u'/');
    const QString name = segment.mid(segment.lastIndexOf(u'/') + 1);
    if (name.isEmpty() || name == u"." || name == u"..")
        return FallbackName;
    return name;
}

UpdateDownload::UpdateDownload(UpdateOffer offer, const QString& folder, QObject* parent)
    : QObject(parent)
    , offer_(std::move(offer))
    , folder_(folder)
    , path_(QDir(folder).filePath(DownloadFileName(offer_.url))) {}

// A download given up, as when the program ends, stops the transfer, and its
// file goes with it.
UpdateDownload::~UpdateDownload() {
    if (!reply_)
        return;
    reply_->disconnect(this);
    reply_->abort();
    reply_->deleteLater();
}

void UpdateDownload::start(QNetworkAccessManager& network,
                           std::chrono::milliseconds transferTimeout) {
    file_ = std::make_unique<QSaveFile>(path_);
    if (!QDir().mkpath(folder_) || !file_->open(QIODevice::WriteOnly)) {
        const QString reason =
            QStringLiteral("cannot write %1 (%2)").arg(path_, file_->errorString());
        QMetaObject::invokeMethod(
            this, [this, reason] { fail(reason); }, Qt::QueuedConnection);
        return;
    }
    reply_ = network.get(UpdateRequest(offer_.url, transferTimeout));
    connect(reply_, &QNetworkReply::readyRead, this, &UpdateDownload::receive);
    connect(reply_, &QNetworkReply::downloadProgress, this, &UpdateDownload::progress);
    connect(reply_, &QNetworkReply::finished, this, &UpdateDownload::finish);
}

void UpdateDownload::receive() {
    const QByteArray chunk = reply_->readAll();
    hash_.addData(chunk);
    if (file_->write(chunk) == chunk.size())
        return;
    failure_ = QStringLiteral("cannot write %1 (%2)").arg(path_, file_->errorString());
    if (!reply_->isFinished())
        reply_->abort();
}

void UpdateDownload::finish() {
    reply_->deleteLater();
    if (failure_.isEmpty())
        receive();
    if (failure_.isEmpty())
        failure_ = TransferFailure(*reply_);
    if (failure_.isEmpty() && hash_.result() != offer_.sha256)
        failure_ = QStringLiteral("checksum mismatch");
    if (failure_.isEmpty() && !file_->commit())
        failure_ = QStringLiteral("cannot save %1 (%2)").arg(path_, file_->errorString());
    if (!failure_.isEmpty())
        return fail(failure_);
    emit finished(path_);
}

// The temporary file goes with the object that holds it.
void UpdateDownload::fail(const QString& reason) {
    file_.reset();
    emit failed(reason);
}
