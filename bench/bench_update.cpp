// A 100 MB update fetched from a web server on loopback by the checker on
// this, the UI thread, while a 50 ms timer ticks on the same thread: the
// longest gap between two ticks is how long the download ever held the
// thread's event loop up (about 50 ms when it never did). The server
// answers from a thread of its own, as a remote one would.

#include "LocalHttpServer.h"
#include "SignedUpdate.h"
#include "platform/UpdateChecker.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr qsizetype ReleaseBytes = 100 * 1000 * 1000;

class ServerThread {
public:
    ServerThread() {
        context_.moveToThread(&thread_);
        thread_.start();
        inThread([this] {
            server_ = std::make_unique<LocalHttpServer>();
            server_->listen();
        });
    }
    ~ServerThread() {
        inThread([this] { server_.reset(); });
        thread_.quit();
        thread_.wait();
    }

    QString url(const char* path) const { return server_->baseUrl() + QLatin1String(path); }

    void serve(const QByteArray& control, const QByteArray& release) {
        inThread([&] {
            server_->setHandler([control, release](const LocalHttpServer::Request& request) {
                const QByteArray& body = request.path == "/update.json" ? control : release;
                return std::optional(LocalHttpServer::Response{200, "OK", "", body, {}});
            });
        });
    }

private:
    void inThread(const std::function<void()>& work) {
        QMetaObject::invokeMethod(&context_, work, Qt::BlockingQueuedConnection);
    }

    QThread thread_;
    // What the work is queued to, living in the server's thread.
    QObject context_;
    std::unique_ptr<LocalHttpServer> server_;
};

// Runs the loop from `begin` until the checker reports, and gives the
// longest time between two ticks of a 50 ms timer meanwhile.
qint64 LongestTickGap(UpdateChecker& checker, const std::function<void()>& begin) {
    QEventLoop loop;
    for (auto signal : {&UpdateChecker::downloaded, &UpdateChecker::downloadFailed})
        QObject::connect(&checker, signal, &loop, &QEventLoop::quit);
    QElapsedTimer since;
    qint64 longest = 0;
    QTimer ticks;
    ticks.setInterval(50);
    QObject::connect(&ticks, &QTimer::timeout,
                     [&] { longest = std::max(longest, since.restart()); });
    since.start();
    ticks.start();
    begin();
    loop.exec();
    return std::max(longest, since.elapsed());
}

void BM_DownloadLongestTickGap(benchmark::State& state) {
    QByteArray release(ReleaseBytes, 0);
    for (qsizetype i = 0; i < release.size(); i += 4096)
        release[i] = char(i / 4096);
    const KeyPair maker = NewKeyPair();
    ServerThread server;
    server.serve(SignedControlFile(maker, QStringLiteral("2"), server.url("ventaro.bin"), release),
                 release);
    QTemporaryDir folder;
    UpdateChecker::Settings settings;
    settings.controlUrl = QUrl(server.url("update.json"));
    settings.publicKey = maker.publicKey;
    settings.running = *ProgramVersion::parse(u"1");
    settings.downloadFolder = folder.path();
    settings.logPath = folder.filePath(QStringLiteral("update.log"));
    UpdateChecker checker(settings);
    QEventLoop offered;
    QObject::connect(&checker, &UpdateChecker::updateAvailable, &offered, &QEventLoop::quit);
    checker.check();
    offered.exec();

    qint64 longest = 0;
    QString saved;
    QObject::connect(&checker, &UpdateChecker::downloaded,
                     [&](const QString& path) { saved = path; });
    for (auto _ : state) {
        saved.clear();
        longest = std::max(longest, LongestTickGap(checker, [&] { checker.download(); }));
        if (saved.isEmpty()) {
            state.SkipWithError("the download failed");
            break;
        }
        QFile::remove(saved);
    }
    state.counters["longest_gap_ms"] = double(longest);
    state.SetBytesProcessed(state.iterations() * ReleaseBytes);
}

} // namespace

BENCHMARK(BM_DownloadLongestTickGap)->Iterations(3)->Unit(benchmark::kMillisecond);
