#pragma once

#include "Clock.h"
#include "ProgramVersion.h"
#include "UpdateControlFile.h"
#include "UpdateLog.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class UpdateDownload;

// The program's own update checker: fetches the maker's signed control file,
// tells whether it offers a newer version, and on request fetches the offered
// file into the data folder. It never runs what it fetched. All of it runs on
// the event loop of the thread that owns it; nothing waits.
class UpdateChecker final : public QObject {
    Q_OBJECT

public:
    struct Settings {
        // Where the control file is published; http: or https:.
        QUrl controlUrl = {};
        // The maker's Ed25519 public key, 32 bytes.
        QByteArray publicKey = {};
        ProgramVersion running = {};
        QString downloadFolder = {};
        QString logPath = {};
        std::chrono::milliseconds transferTimeout = std::chrono::seconds(30);
        // The system's clock when none is given.
        const Clock* clock = nullptr;
    };

    // Without a network access manager the checker makes its own.
    explicit UpdateChecker(Settings settings, QNetworkAccessManager* network = nullptr,
                           QObject* parent = nullptr);
    ~UpdateChecker() override;

    // Starts a check, whose one outcome comes after this returns: false, and
    // nothing reported, while a check is under way.
    bool check();
    // Fetches the file of the last check's "newer" outcome: false, and nothing
    // reported, without such an outcome or while a download is under way.
    bool download();

signals:
    void updateAvailable(const QString& version, const QUrl& url, const QString& notes);
    void upToDate(const QString& newestVersion);
    void checkFailed(const QString& reason);

    void downloadProgress(qint64 received, qint64 total);
    void downloaded(const QString& path);
    void downloadFailed(const QString& reason);

private:
    void limitControlFile(QNetworkReply* reply, qint64 received);
    void finishCheck(QNetworkReply* reply);
    void judge(const UpdateOffer& offer);
    void failCheck(const QString& reason);
    void finishDownload(const QString& path);
    void failDownload(const QString& reason);

    Settings settings_;
    SystemClock systemClock_;
    UpdateLog log_;
    QNetworkAccessManager* network_ = nullptr;
    bool checking_ = false;
    bool controlTooLarge_ = false;
    std::optional<UpdateOffer> offer_;
    QPointer<UpdateDownload> download_;
};
