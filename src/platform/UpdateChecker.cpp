/*
 * Runs two steps, a check and then a download, each started by a call and ended by a signal. A
 * check fetches the control file, has UpdateControlFile read it with the public key, and judges
 * the offered version against the running one. The offer kept from a check is what download()
 * works from, so a check that fails or finds nothing newer withdraws it. Each step is logged
 * before its outcome is emitted.
 */
#include "UpdateChecker.h"

#include "UpdateDownload.h"
#include "UpdateTransfer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <variant>

namespace {

// Far beyond any control file; a server that sends more is not the maker's.
constexpr qint64 MaxControlFileBytes = 64 * 1024;

} // namespace

// The log is built from settings_ and systemClock_, so both must stay declared ahead of log_. The
// moved-from parameter is not used again.
UpdateChecker::UpdateChecker(Settings settings, QNetworkAccessManager* network, QObject* parent)
    : QObject(parent)
    , settings_(std::move(settings))
    , log_(settings_.logPath, settings_.clock ? *settings_.clock : systemClock_)
    , network_(network ? network : new QNetworkAccessManager(this)) {}

UpdateChecker::~UpdateChecker() = default;

bool UpdateChecker::check() {
    if (checking_)
        return false;
    checking_ = true;
    controlTooLarge_ = false;
    log_.write(
        QStringLiteral("Checking for updates at %1").arg(UpdateLog::address(settings_.controlUrl)));
    if (!IsWebUrl(settings_.controlUrl)) {
        // Queued, so that the failure is emitted after check() has returned true, as with a real
        // transfer.
        QMetaObject::invokeMethod(
            this, [this] { failCheck(QStringLiteral("bad control file url")); },
            Qt::QueuedConnection);
        return true;
    }
    QNetworkReply* reply =
        network_->get(UpdateRequest(settings_.controlUrl, settings_.transferTimeout));
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this, reply](qint64 received, qint64) { limitControlFile(reply, received); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finishCheck(reply); });
    return true;
}

void UpdateChecker::limitControlFile(QNetworkReply* reply, qint64 received) {
    // Exactly 65536 bytes pass, one more aborts the transfer.
    if (received <= MaxControlFileBytes || reply->isFinished())
        return;
    // Set before abort(), which makes the reply finish: finishCheck must already find the flag.
    controlTooLarge_ = true;
    reply->abort();
}

void UpdateChecker::finishCheck(QNetworkReply* reply) {
    // Deleted later because the reply is still emitting the signal that led here.
    reply->deleteLater();
    const QByteArray body = reply->readAll();
    // An abort over the size would show up as a cancelled transfer; leaving the failure empty lets
    // the real reason be given below.
    const QString failure = controlTooLarge_ ? QString() : TransferFailure(*reply);
    if (!failure.isEmpty())
        return failCheck(failure);
    // The body's own size is tested as well, so the limit does not hang on a progress signal
    // having come.
    if (controlTooLarge_ || body.size() > MaxControlFileBytes)
        return failCheck(QStringLiteral("control file too large"));
    const auto read = UpdateControlFile::read(body, settings_.publicKey);
    if (const QString* reason = std::get_if<QString>(&read))
        return failCheck(*reason);
    judge(std::get<UpdateOffer>(read));
}

void UpdateChecker::judge(const UpdateOffer& offer) {
    // Cleared before the signals, so that a slot may start the next check.
    checking_ = false;
    const QString newest = offer.version.toString();
    const QString running = settings_.running.toString();
    // An equal or older version drops the offer: with 1.10 running, 1.9 counts as up to date.
    if (offer.version <= settings_.running) {
        offer_.reset();
        log_.write(QStringLiteral("Up to date: %1 offered, %2 running").arg(newest, running));
        emit upToDate(newest);
        return;
    }
    offer_ = offer;
    log_.write(QStringLiteral("Newer version %1 offered at %2, %3 running")
                   .arg(newest, UpdateLog::address(offer.url), running));
    emit updateAvailable(newest, offer.url, offer.notes);
}

void UpdateChecker::failCheck(const QString& reason) {
    checking_ = false;
    offer_.reset();
    log_.write(QStringLiteral("Check failed: %1").arg(reason));
    emit checkFailed(reason);
}

bool UpdateChecker::download() {
    // An offer outlives its download, so a further call fetches the same file again.
    if (!offer_ || download_)
        return false;
    download_ = new UpdateDownload(*offer_, settings_.downloadFolder, this);
    log_.write(QStringLiteral("Downloading %1 to %2")
                   .arg(UpdateLog::address(offer_->url), download_->path()));
    // Connected before start(), so that no signal sent from within it is lost.
    connect(download_, &UpdateDownload::progress, this, &UpdateChecker::downloadProgress);
    connect(download_, &UpdateDownload::finished, this, &UpdateChecker::finishDownload);
    connect(download_, &UpdateDownload::failed, this, &UpdateChecker::failDownload);
    download_->start(*network_, settings_.transferTimeout);
    return true;
}

void UpdateChecker::finishDownload(const QString& path) {
    // The sender is still emitting, hence the later deletion. The pointer is cleared at once, so a
    // slot of downloaded() may call download() again.
    download_->deleteLater();
    download_ = nullptr;
    log_.write(QStringLiteral("Downloaded %1, its SHA-256 as offered").arg(path));
    emit downloaded(path);
}

void UpdateChecker::failDownload(const QString& reason) {
    // The offer stays, which allows another try without a new check.
    download_->deleteLater();
    download_ = nullptr;
    log_.write(QStringLiteral("Download failed: %1").arg(reason));
    emit downloadFailed(reason);
}
