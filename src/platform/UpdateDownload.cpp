#include "UpdateDownload.h"

#include "UpdateTransfer.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QStorageInfo>

// The name is joined to the folder here rather than by QDir, which would
// read a name starting with ":" as a Qt resource path.
UpdateDownload::UpdateDownload(UpdateOffer offer, const QString& folder, QObject* parent)
    : QObject(parent)
    , offer_(std::move(offer))
    , folder_(QDir(folder).absolutePath())
    , path_(folder_ + u'/' + offer_.fileName) {}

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
    const QString unfit = unfitToStart();
    if (!unfit.isEmpty()) {
        QMetaObject::invokeMethod(
            this, [this, unfit] { fail(unfit); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request = UpdateRequest(offer_.url, transferTimeout);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    reply_ = network.get(request);
    reply_->setReadBufferSize(ReadBufferBytes);
    connect(reply_, &QNetworkReply::redirected, this, &UpdateDownload::followRedirect);
    connect(reply_, &QNetworkReply::readyRead, this, &UpdateDownload::receive);
    connect(reply_, &QNetworkReply::finished, this, &UpdateDownload::finish);
}

// Everything that refuses a download before anything is asked of the server.
QString UpdateDownload::unfitToStart() {
    if (!IsDownloadUrl(offer_.url))
        return QStringLiteral("bad download url");
    if (!IsPlainFileName(offer_.fileName))
        return QStringLiteral("bad download name");
    file_ = std::make_unique<QSaveFile>(path_);
    if (!QDir().mkpath(folder_) || !file_->open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1 (%2)").arg(path_, file_->errorString());
    if (!roomFor(offer_.size))
        return QStringLiteral("not enough disk space for %1 bytes").arg(offer_.size);
    return {};
}

bool UpdateDownload::roomFor(qint64 bytesToCome) const {
    const QStorageInfo storage(folder_);
    return storage.isValid() && storage.bytesAvailable() - bytesToCome >= DiskMarginBytes;
}

// Each hop is held to the same rule as the signed address: no plain http: to
// another machine, whatever the server redirects to.
void UpdateDownload::followRedirect(const QUrl& url) {
    if (IsDownloadUrl(url))
        emit reply_->redirectAllowed();
    else
        stop(QStringLiteral("bad download url"));
}

void UpdateDownload::receive() {
    while (failure_.isEmpty() && reply_->bytesAvailable() > 0) {
        const QByteArray chunk = reply_->read(ReadBufferBytes);
        received_ += chunk.size();
        if (received_ > offer_.size)
            return stop(QStringLiteral("more than the signed %1 bytes").arg(offer_.size));
        if (file_->write(chunk) != chunk.size())
            return stop(QStringLiteral("cannot write %1 (%2)").arg(path_, file_->errorString()));
        if (!roomFor(offer_.size - received_))
            return stop(QStringLiteral("not enough disk space for %1 bytes").arg(offer_.size));
        hash_.addData(chunk);
    }
    emit progress(received_, offer_.size);
}

// What was written so far goes at once, not when the server is done.
void UpdateDownload::stop(const QString& reason) {
    failure_ = reason;
    file_.reset();
    if (!reply_->isFinished())
        reply_->abort();
}

void UpdateDownload::finish() {
    reply_->deleteLater();
    if (failure_.isEmpty())
        receive();
    const QString failure = failureAtEnd();
    if (!failure.isEmpty())
        return fail(failure);
    emit finished(path_);
}

QString UpdateDownload::failureAtEnd() {
    if (!failure_.isEmpty())
        return failure_;
    const QString failure = TransferFailure(*reply_);
    if (!failure.isEmpty())
        return failure;
    if (received_ != offer_.size)
        return QStringLiteral("%1 bytes instead of the signed %2").arg(received_).arg(offer_.size);
    if (hash_.result() != offer_.sha256)
        return QStringLiteral("checksum mismatch");
    if (!file_->commit())
        return QStringLiteral("cannot save %1 (%2)").arg(path_, file_->errorString());
    return {};
}

// The temporary file goes with the object that holds it.
void UpdateDownload::fail(const QString& reason) {
    file_.reset();
    emit failed(reason);
}
