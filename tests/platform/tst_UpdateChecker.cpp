/*
 * Drives ProgramVersion and UpdateChecker against an HTTP server in the same process, from parsing
 * versions through the check of a signed control file to the download and the log. init() gives
 * each test a fresh folder and a valid control file in control_, which the server hands out at
 * /control.json. The path of the file offered there decides how the server answers the download:
 * whole, cut short, too long, redirected or not at all. The tests count outcomes with signal spies
 * and then list which files are left on disk. A download is refused until a check has found a
 * newer version, so the download tests check first.
 */
#include "platform/ProgramVersion.h"
#include "platform/UpdateChecker.h"
#include "platform/UpdateDownload.h"

#include "FakeClock.h"
#include "LocalHttpServer.h"
#include "SignedUpdate.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <sodium.h>

namespace {

// A network access manager that watches how much its replies hold when
// they announce more, before anyone else has read it.
class WatchedNetwork final : public QNetworkAccessManager {
public:
    // Turns null when the reply is deleted, so it may be used only while the transfer is known to
    // be alive.
    QPointer<QNetworkReply> last;
    // The highest count seen since it was last set to 0, over the replies of this manager.
    qint64 mostHeld = 0;

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* body) override {
        QNetworkReply* reply = QNetworkAccessManager::createRequest(op, request, body);
        // Slots run in the order they were connected. The caller gets the reply only after this,
        // so its own readyRead slot runs later and the count is taken before it drains the buffer.
        connect(reply, &QNetworkReply::readyRead, this,
                [this, reply] { mostHeld = std::max(mostHeld, reply->bytesAvailable()); });
        last = reply;
        return reply;
    }
};

// The payload of `Payload`, its size field set to `size` or left out.
QByteArray WithSize(const QByteArray& payload, const QJsonValue& size) {
    QJsonObject object = QJsonDocument::fromJson(payload).object();
    object.remove(QStringLiteral("size"));
    // QJsonValue::Undefined leaves the field out, while a null value would be written as null.
    if (!size.isUndefined())
        object.insert(QStringLiteral("size"), size);
    // Writing the object anew may change the bytes, so the signature has to be made over this
    // result and not over the payload passed in.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Hidden files are listed as well, so a leftover partial file would show under whatever name it
// has. Folders are not listed. The list is sorted because QDirIterator promises no order and the
// tests compare whole lists.
QStringList FilesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

} // namespace

class tst_UpdateChecker : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void versionsCompareAsNumbers_data();
    void versionsCompareAsNumbers();
    void malformedVersionsAreRejected_data();
    void malformedVersionsAreRejected();

    void checkReportsOneOutcome_data();
    void checkReportsOneOutcome();

    void downloadSavesTheVerifiedFile();
    void failedDownloadLeavesNoFile_data();
    void failedDownloadLeavesNoFile();
    void abandonedDownloadLeavesNoFile();
    void hugeDownloadKeepsTheReplyBufferBounded();
    void onlyPlainFileNamesAreSaved_data();
    void onlyPlainFileNamesAreSaved();

    void logHasOneStampedLinePerStep();
    void unwritableLogDoesNotStopTheUpdate();

private:
    // The path is given without a leading slash: baseUrl() ends in one, as the handler sees
    // "/control.json" for "control.json".
    QString url(const QString& path) const { return server_.baseUrl() + path; }
    // The tests never make this folder, so a download has to create the three levels itself.
    QString folder() const { return dir_->filePath(QStringLiteral("data/Norvane/Ventaro")); }
    QString log() const { return dir_->filePath(QStringLiteral("update.log")); }
    UpdateChecker::Settings settings(const QString& controlUrl) const;
    // Serves a control file signed by the maker that offers the file at `path`.
    void publish(const QJsonValue& version, const QString& path, const QByteArray& file);
    void expectNewer(UpdateChecker& checker);

    LocalHttpServer server_;
    QNetworkAccessManager network_;
    KeyPair maker_;
    FakeClock clock_;
    // A port on which nothing listens, for the unreachable row.
    quint16 closedPort_ = 0;
    QByteArray file_;
    // Filled only while the huge download runs, and served at /huge.
    QByteArray huge_;
    // Optional so that init() can replace it: emplace() deletes the former folder with its
    // contents and makes a new one.
    std::optional<QTemporaryDir> dir_;
    // What /control.json answers. It is read when a request arrives, so a test can change it
    // between two checks.
    LocalHttpServer::Response control_;
};

void tst_UpdateChecker::initTestCase() {
    // sodium_init() gives 0 the first time, 1 when the library is already set up and -1 on
    // failure. It has to come before the keys are made.
    QVERIFY(sodium_init() >= 0);
    maker_ = NewKeyPair();
    // 256 KiB is 262144 bytes, or 65536 whole quint32 values, so the fill leaves no byte out. The
    // fixed seed gives the same file on each run.
    file_.resize(256 * 1024);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(file_.data()), file_.size() / 4);

    QVERIFY(server_.listen());
    // The members are read at the time of the request, not copied here. Paths are compared by
    // their beginning, so a test can choose the behaviour with the folder and the saved name with
    // the rest.
    server_.setHandler([this](const LocalHttpServer::Request& request)
                           -> std::optional<LocalHttpServer::Response> {
        if (request.path == "/control.json")
            return control_;
        if (request.path == "/moved")
            return LocalHttpServer::Response{
                302, "Found", "text/plain", {}, {{"Location", url("control.json").toUtf8()}}};
        // No response is given, which leaves the download open for the test that abandons it.
        if (request.path.startsWith("/held"))
            return std::nullopt;
        if (request.path.startsWith("/missing"))
            return LocalHttpServer::Response{404, "Not Found", "text/plain", {}, {}};
        // The right file followed by 8 MiB too much, so the excess is the only thing wrong with
        // it.
        if (request.path.startsWith("/long"))
            return LocalHttpServer::Response{
                200, "OK", "application/octet-stream", file_ + QByteArray(8 << 20, 'x'), {}};
        if (request.path.startsWith("/short"))
            return LocalHttpServer::Response{
                200, "OK", "application/octet-stream", file_.left(file_.size() / 2), {}};
        if (request.path.startsWith("/huge"))
            return LocalHttpServer::Response{200, "OK", "application/octet-stream", huge_, {}};
        // Leads to a file of another name, to show which of the two names the download is saved
        // under.
        if (request.path.startsWith("/hop"))
            return LocalHttpServer::Response{
                302,
                "Found",
                "text/plain",
                {},
                {{"Location", url("files/ventaro-1.10.bin").toUtf8()}}};
        if (request.path.startsWith("/away"))
            return LocalHttpServer::Response{
                302, "Found", "text/plain", {}, {{"Location", "http://example.invalid/x.bin"}}};
        return LocalHttpServer::Response{200, "OK", "application/octet-stream", file_, {}};
    });

    // Listening makes the system pick a free port, which can't be the server's since that one is
    // already in use. The socket closes when this function returns, and connections to the port
    // are refused from then on.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    closedPort_ = closed.serverPort();
}

// Runs before each test function and each data row, so what a test does to control_ or to the
// folder does not reach the next one.
void tst_UpdateChecker::init() {
    dir_.emplace();
    QVERIFY(dir_->isValid());
    publish(QStringLiteral("1.10"), QStringLiteral("files/ventaro-1.10.bin"), file_);
}

UpdateChecker::Settings tst_UpdateChecker::settings(const QString& controlUrl) const {
    UpdateChecker::Settings settings;
    settings.controlUrl = QUrl(controlUrl);
    settings.publicKey = maker_.publicKey;
    // Against the offered 1.10 this is older by number but newer by text order, so a comparison of
    // strings would miss the update.
    settings.running = *ProgramVersion::parse(u"1.9");
    settings.downloadFolder = folder();
    settings.logPath = log();
    // The clock moves only when a test advances it, which makes the stamps in the log predictable.
    settings.clock = &clock_;
    return settings;
}

// The signature covers the payload's exact bytes, and the envelope carries both. The file is used
// for the payload only; what the server sends is decided by the path.
void tst_UpdateChecker::publish(const QJsonValue& version, const QString& path,
                                const QByteArray& file) {
    const QByteArray payload = Payload(version, url(path), file);
    control_ = {200, "OK", "application/json", Envelope(payload, Signature(payload, maker_)), {}};
}

// Brings a checker to the point where download() is allowed. A failed QVERIFY or QCOMPARE in here
// marks the test as failed but returns only from this helper.
void tst_UpdateChecker::expectNewer(UpdateChecker& checker) {
    QSignalSpy newer(&checker, &UpdateChecker::updateAvailable);
    QSignalSpy failed(&checker, &UpdateChecker::checkFailed);
    QVERIFY(checker.check());
    // Waiting for either signal makes a failed check end the wait at once instead of running into
    // the timeout.
    QTRY_COMPARE(newer.size() + failed.size(), 1);
    QCOMPARE(newer.size(), 1);
}

void tst_UpdateChecker::versionsCompareAsNumbers_data() {
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("order");

    // The order column holds only the sign that left <=> right should have: -1, 0 or 1.
    QTest::newRow("1.9 < 1.10") << "1.9"
                                << "1.10" << -1;
    QTest::newRow("missing parts are 0") << "1"
                                         << "1.0.0.0" << 0;
    QTest::newRow("last part counts") << "1"
                                      << "1.0.0.1" << -1;
    QTest::newRow("first part outweighs") << "2"
                                          << "1.99.99.99" << 1;
    QTest::newRow("leading zeros") << "1.02"
                                   << "1.2" << 0;
    // 4294967295 is 2^32 - 1, the largest value a part may have. The malformed rows hold the
    // number one above it.
    QTest::newRow("largest part") << "4294967295"
                                  << "4294967294" << 1;
}

void tst_UpdateChecker::versionsCompareAsNumbers() {
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(int, order);

    const auto a = ProgramVersion::parse(left);
    const auto b = ProgramVersion::parse(right);
    QVERIFY(a && b);
    // Testing the three relations pins the result to one sign: for order -1 only the first may be
    // true.
    QCOMPARE((*a <=> *b) < 0, order < 0);
    QCOMPARE((*a <=> *b) == 0, order == 0);
    QCOMPARE((*a <=> *b) > 0, order > 0);
}

void tst_UpdateChecker::malformedVersionsAreRejected_data() {
    QTest::addColumn<QString>("text");

    // Signs, spaces, hex and exponents are things that common number parsers let through, so they
    // are listed beside the empty parts and the fifth part.
    for (const char* text : {"", ".", "1.", ".1", "1..2", "1.2.3.4.5", "-1", "+1", " 1", "1 ",
                             "1.a", "1e3", "0x10", "4294967296"})
        QTest::newRow(text) << QString::fromLatin1(text);
    // This is the Arabic-Indic three. QChar::isDigit() accepts it, so a parser that relies on that
    // would read the text as 1.3.
    QTest::newRow("non-ASCII digit") << QStringLiteral("1.\u0663");
}

void tst_UpdateChecker::malformedVersionsAreRejected() {
    QFETCH(QString, text);
    QVERIFY(!ProgramVersion::parse(text));
}

void tst_UpdateChecker::checkReportsOneOutcome_data() {
    QTest::addColumn<QString>("controlUrl");
    QTest::addColumn<QByteArray>("body"); // null: the maker's control file from init()
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("detail"); // the version offered, or how the reason begins

    // Data functions run after initTestCase(), so the server's address, the key pair, the file and
    // the closed port are already there to build rows from.
    const QString control = url(QStringLiteral("control.json"));
    const QString fileUrl = url(QStringLiteral("files/ventaro.bin"));
    const auto signedBy = [](const QByteArray& payload, const KeyPair& key) {
        return Envelope(payload, Signature(payload, key));
    };
    // Correctly signed and complete, so only the version or the address passed in can decide the
    // outcome of the row.
    const auto offering = [&](const QJsonValue& version, const QString& downloadUrl) {
        return signedBy(Payload(version, downloadUrl, file_), maker_);
    };

    QTest::newRow("newer") << control << QByteArray() << 200 << "newer"
                           << "1.10.0.0";
    QTest::newRow("newer, behind a redirect")
        << url(QStringLiteral("moved")) << QByteArray() << 200 << "newer"
        << "1.10.0.0";
    QTest::newRow("same, written shorter")
        << control << offering("1.9.0", fileUrl) << 200 << "current"
        << "1.9.0.0";
    // The second part decides, 8 against 9, and the 99 after it does not count. An older version
    // on offer is reported as up to date, not as a failure.
    QTest::newRow("older") << control << offering("1.8.99", fileUrl) << 200 << "current"
                           << "1.8.99.0";

    const QByteArray payload = Payload("1.10", fileUrl, file_);
    // Still valid JSON of the same length and offering a far newer version, so the signature is
    // the only thing that can give the change away.
    QByteArray altered = payload;
    altered.replace("1.10", "9.10");
    // Cuts the end off the envelope, so the outer JSON no longer parses.
    QTest::newRow("malformed JSON")
        << control << signedBy(payload, maker_).chopped(3) << 200 << "failed"
        << "malformed control file";
    QTest::newRow("control not base64")
        << control << QByteArray(R"({"control": "@@@", "signature": "AAAA"})") << 200 << "failed"
        << "malformed control file";
    QTest::newRow("no signature")
        << control
        << QJsonDocument(QJsonObject{{"control", QString::fromLatin1(payload.toBase64())}}).toJson()
        << 200 << "failed"
        << "malformed control file";
    // The signature is good here. The failure comes from the signed content, which is not JSON.
    QTest::newRow("signed payload not JSON")
        << control << signedBy("version=1.10", maker_) << 200 << "failed"
        << "malformed control file";
    QTest::newRow("payload altered after signing")
        << control << Envelope(altered, Signature(payload, maker_)) << 200 << "failed"
        << "bad signature";
    QTest::newRow("signed with another key")
        << control << signedBy(payload, NewKeyPair()) << 200 << "failed"
        << "bad signature";
    QTest::newRow("signature cut short")
        << control << Envelope(payload, Signature(payload, maker_).chopped(1)) << 200 << "failed"
        << "bad signature";

    QTest::newRow("version with a letter") << control << offering("1.x", fileUrl) << 200 << "failed"
                                           << "bad version";
    QTest::newRow("version of five parts")
        << control << offering("1.2.3.4.5", fileUrl) << 200 << "failed"
        << "bad version";
    // The number 2 is refused although the text "2" is a valid version: the field has to be a
    // string.
    QTest::newRow("version as a JSON number") << control << offering(2, fileUrl) << 200 << "failed"
                                              << "bad version";
    QTest::newRow("ftp download") << control << offering("2", "ftp://127.0.0.1/ventaro.bin") << 200
                                  << "failed"
                                  << "bad download url";
    QTest::newRow("local file download")
        << control << offering("2", "file:///etc/passwd") << 200 << "failed"
        << "bad download url";
    // Three slashes leave the host empty, with "ventaro.bin" as the path.
    QTest::newRow("download without host")
        << control << offering("2", "https:///ventaro.bin") << 200 << "failed"
        << "bad download url";
    // Refused as it is read, so the machine named is never asked anything.
    QTest::newRow("plain http download off loopback")
        << control << offering("2", "http://example.invalid/ventaro.bin") << 200 << "failed"
        << "bad download url";
    // The host only begins like a loopback address and is in truth a name under example.invalid,
    // so comparing the beginning of the text would let it pass.
    QTest::newRow("plain http download to a name like a loopback address")
        << control << offering("2", "http://127.0.0.1.example.invalid/ventaro.bin") << 200
        << "failed"
        << "bad download url";
    for (const char* loopback : {"http://localhost:1/v.bin", "http://127.3.2.1/v.bin",
                                 "http://[::1]:1/v.bin", "https://example.invalid/v.bin"})
        QTest::newRow(loopback) << control << offering("1.9", QString::fromLatin1(loopback)) << 200
                                << "current"
                                << "1.9.0.0";

    // Version 2 is newer than the running one, so a bad size that slipped through would show as
    // "newer" instead of "failed".
    const auto sized = [&](const QJsonValue& size) {
        return signedBy(WithSize(Payload("2", fileUrl, file_), size), maker_);
    };
    // A size left out counts as a malformed file, while one that is present but unusable is
    // reported as a bad size.
    QTest::newRow("no size") << control << sized(QJsonValue::Undefined) << 200 << "failed"
                             << "malformed control file";
    // The right number for file_, but as a string, so only its type is wrong.
    QTest::newRow("size as text") << control << sized("262144") << 200 << "failed"
                                  << "bad size";
    QTest::newRow("size zero") << control << sized(0) << 200 << "failed"
                               << "bad size";
    QTest::newRow("negative size") << control << sized(-1) << 200 << "failed"
                                   << "bad size";
    QTest::newRow("fractional size") << control << sized(1.5) << 200 << "failed"
                                     << "bad size";
    QTest::newRow("size beyond a whole JSON number")
        << control << sized(double(UpdateControlFile::MaxSize) * 2) << 200 << "failed"
        << "bad size";
    // The limit itself is still allowed. Together with the row above, which doubles it, this holds
    // the boundary from both sides.
    QTest::newRow("largest size") << control
                                  << signedBy(WithSize(Payload("1.9", fileUrl, file_),
                                                       double(UpdateControlFile::MaxSize)),
                                              maker_)
                                  << 200 << "current"
                                  << "1.9.0.0";

    QTest::newRow("HTTP 404") << control << QByteArray("no such file") << 404 << "failed"
                              << "HTTP error 404";
    // Nothing answers at this address, so the body and the status of the row play no part.
    QTest::newRow("unreachable")
        << QStringLiteral("http://127.0.0.1:%1/control.json").arg(closedPort_) << QByteArray()
        << 200 << "failed"
        << "unreachable";
    // 1 MiB of spaces is not JSON either, so the reason shows that the length was refused before
    // the content was parsed.
    QTest::newRow("endless control file")
        << control << QByteArray(1024 * 1024, ' ') << 200 << "failed"
        << "control file too large";
    QTest::newRow("control file not on the web")
        << "file:///etc/hostname" << QByteArray() << 200 << "failed"
        << "bad control file url";
}

void tst_UpdateChecker::checkReportsOneOutcome() {
    QFETCH(QString, controlUrl);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, outcome);
    QFETCH(QString, detail);

    // A null body keeps the valid control file from init(), and the status column is then not
    // used.
    if (!body.isNull())
        control_ = {status, "Whatever", "application/json", body, {}};
    UpdateChecker checker(settings(controlUrl), &network_);
    QSignalSpy newer(&checker, &UpdateChecker::updateAvailable);
    QSignalSpy current(&checker, &UpdateChecker::upToDate);
    QSignalSpy failed(&checker, &UpdateChecker::checkFailed);
    const auto outcomes = [&] { return newer.size() + current.size() + failed.size(); };

    // Twice, so that every way out leaves the checker ready for the next.
    for (int round = 1; round <= 2; ++round) {
        QVERIFY(checker.check());
        // A second check is refused while the first still runs, and the refusal must not add an
        // outcome of its own.
        QVERIFY(!checker.check());
        // No outcome may be reported from inside check(). It arrives later, through the event
        // loop.
        QCOMPARE(outcomes(), round - 1);
        QTRY_COMPARE(outcomes(), round);
    }
    if (outcome == u"newer") {
        QCOMPARE(newer.size(), 2);
        QCOMPARE(newer.last().at(0).toString(), detail);
        QCOMPARE(newer.last().at(1).toUrl(), QUrl(url(QStringLiteral("files/ventaro-1.10.bin"))));
        QCOMPARE(newer.last().at(2).toString(),
                 QStringLiteral("Faster chart, fixed the tray icon"));
    } else if (outcome == u"current") {
        QCOMPARE(current.size(), 2);
        QCOMPARE(current.last().at(0).toString(), detail);
        // With nothing newer on offer there is nothing to download, so the call must refuse. The
        // same holds after a failed check below.
        QVERIFY(!checker.download());
    } else {
        QCOMPARE(failed.size(), 2);
        const QString reason = failed.last().at(0).toString();
        QVERIFY2(reason.startsWith(detail), qPrintable(reason));
        QVERIFY(!checker.download());
    }
}

void tst_UpdateChecker::downloadSavesTheVerifiedFile() {
    UpdateChecker checker(settings(url(QStringLiteral("control.json"))), &network_);
    QSignalSpy progress(&checker, &UpdateChecker::downloadProgress);
    QSignalSpy done(&checker, &UpdateChecker::downloaded);
    QSignalSpy failed(&checker, &UpdateChecker::downloadFailed);
    // No check has been made yet, so there is no offer to download.
    QVERIFY(!checker.download());
    expectNewer(checker);

    QVERIFY(checker.download());
    // Only one download may run at a time.
    QVERIFY(!checker.download());
    QTRY_COMPARE(done.size() + failed.size(), 1);
    QCOMPARE(failed.size(), 0);

    const QString path = QDir(folder()).filePath(QStringLiteral("ventaro-1.10.bin"));
    QCOMPARE(done.first().at(0).toString(), path);
    // Comparing the whole list shows that no partial file stayed behind. The order fits the sort,
    // as "data/..." comes before "update.log".
    QCOMPARE(FilesUnder(dir_->path()), QStringList({path, log()}));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), file_);
    // The update is saved as plain data, and no one may have the right to execute it.
    QVERIFY(!(saved.permissions() & (QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther)));
    // The last report must reach the full size: 262144 of 262144.
    QCOMPARE(progress.last().at(0).toLongLong(), file_.size());
    QCOMPARE(progress.last().at(1).toLongLong(), file_.size());
}

void tst_UpdateChecker::failedDownloadLeavesNoFile_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("promised"); // what the control file's SHA-256 is of
    QTest::addColumn<qint64>("size");         // what it signs as the size
    QTest::addColumn<bool>("folderBlocked");
    QTest::addColumn<bool>("fetched"); // whether the file was asked for at all
    QTest::addColumn<QString>("reason");

    QByteArray other = file_;
    // One flipped bit in the middle byte. The size stays the same, so the checksum alone can tell
    // the two files apart.
    other[other.size() / 2] = char(other[other.size() / 2] ^ 1);
    const qint64 size = file_.size();
    QTest::newRow("checksum mismatch")
        << "files/ventaro.bin" << other << size << false << true << "checksum mismatch";
    QTest::newRow("HTTP 404") << "missing/ventaro.bin" << file_ << size << false << true
                              << "HTTP error 404";
    // The folder is tried before anything is asked of the server, hence fetched is false.
    QTest::newRow("folder cannot be made")
        << "files/ventaro.bin" << file_ << size << true << false << "cannot write";
    QTest::newRow("more than signed") << "long/ventaro.bin" << file_ << size << false << true
                                      << "more than the signed 262144 bytes";
    // /short sends half the file: 262144 / 2 = 131072 bytes.
    QTest::newRow("less than signed") << "short/ventaro.bin" << file_ << size << false << true
                                      << "131072 bytes instead of the signed 262144";
    // The largest size that can be signed is taken to be more than the disk has free. The room is
    // checked against the signed size, so the refusal comes before any request.
    QTest::newRow("no room on the disk")
        << "files/ventaro.bin" << file_ << qint64(UpdateControlFile::MaxSize) << false << false
        << "not enough disk space";
    // The redirect is refused before example.invalid is ever looked up.
    QTest::newRow("redirected to plain http off loopback")
        << "away/ventaro.bin" << file_ << size << false << true << "bad download url";
}

void tst_UpdateChecker::failedDownloadLeavesNoFile() {
    QFETCH(QString, path);
    QFETCH(QByteArray, promised);
    QFETCH(qint64, size);
    QFETCH(bool, folderBlocked);
    QFETCH(bool, fetched);
    QFETCH(QString, reason);

    // The checksum is made of `promised`, while the size is passed by itself, so a row can get one
    // wrong and keep the other right.
    const QByteArray payload = Payload(QStringLiteral("2"), url(path), promised, {}, size);
    control_ = {200, "OK", "application/json", Envelope(payload, Signature(payload, maker_)), {}};
    const QString blocker = dir_->filePath(QStringLiteral("data"));
    // A plain file named "data" stands where the first folder of the download path should be, so
    // the folder can't be made.
    if (folderBlocked)
        QVERIFY(QFile(blocker).open(QIODevice::WriteOnly));
    UpdateChecker checker(settings(url(QStringLiteral("control.json"))), &network_);
    QSignalSpy progress(&checker, &UpdateChecker::downloadProgress);
    QSignalSpy done(&checker, &UpdateChecker::downloaded);
    QSignalSpy failed(&checker, &UpdateChecker::downloadFailed);
    expectNewer(checker);

    // Counted after the check, so that only the requests of the download itself are added.
    const qsizetype requests = server_.requests().size();
    QVERIFY(checker.download());
    QTRY_COMPARE(done.size() + failed.size(), 1);
    QCOMPARE(failed.size(), 1);
    const QString given = failed.first().at(0).toString();
    QVERIFY2(given.startsWith(reason), qPrintable(given));
    const QStringList expected = folderBlocked ? QStringList{blocker, log()} : QStringList{log()};
    QCOMPARE(FilesUnder(dir_->path()), expected);
    // A redirect to another host adds nothing here, as the one request counted is the one that was
    // redirected.
    QCOMPARE(server_.requests().size(), requests + (fetched ? 1 : 0));
    // The progress counts against the signed size, and never past it.
    for (const QList<QVariant>& step : progress) {
        QCOMPARE(step.at(1).toLongLong(), size);
        QVERIFY(step.at(0).toLongLong() <= size);
    }
    // A failure keeps the offer, so a download can be started again without a new check. This one
    // is abandoned when the checker goes out of scope.
    QVERIFY(checker.download());
}

void tst_UpdateChecker::abandonedDownloadLeavesNoFile() {
    publish(QStringLiteral("2"), QStringLiteral("held/ventaro.bin"), file_);
    // Held by pointer so that the test can destroy the checker in the middle of a download.
    auto checker =
        std::make_unique<UpdateChecker>(settings(url(QStringLiteral("control.json"))), &network_);
    expectNewer(*checker);
    QVERIFY(checker->download());
    // Waits until the request has reached the server. Destroying the checker earlier would not
    // test a download under way.
    QTRY_VERIFY(server_.requests().last().path == "/held/ventaro.bin");
    checker.reset();
    QCOMPARE(FilesUnder(dir_->path()), QStringList{log()});
}

// A reply far larger than the reply's buffer is taken in pieces about the
// size of that buffer (Qt may overshoot it by a socket read), each written
// out before the next is read.
void tst_UpdateChecker::hugeDownloadKeepsTheReplyBufferBounded() {
    // 48 MiB, well beyond the bound checked at the end, so a reply that was held whole would be
    // noticed.
    huge_ = QByteArray(48 << 20, 'v');
    publish(QStringLiteral("2"), QStringLiteral("huge/ventaro.bin"), huge_);
    WatchedNetwork network;
    UpdateChecker checker(settings(url(QStringLiteral("control.json"))), &network);
    expectNewer(checker);
    // Forgets what the reply to the check held, so that the figure is of the download alone.
    network.mostHeld = 0;
    QVERIFY(checker.download());
    // Read while the reply is sure to exist. It may be deleted once the download ends, and `last`
    // is then null.
    const qint64 bound = network.last->readBufferSize();
    QSignalSpy done(&checker, &UpdateChecker::downloaded);
    QSignalSpy failed(&checker, &UpdateChecker::downloadFailed);
    QTRY_COMPARE_WITH_TIMEOUT(done.size() + failed.size(), 1, 30000);
    // Frees the memory before the checks, as a failing one would return from the function at once.
    huge_.clear();
    QCOMPARE(done.size(), 1);
    // Above 0 shows that the watching worked at all. Twice the buffer leaves room for the
    // overshoot.
    QVERIFY2(network.mostHeld > 0 && network.mostHeld <= 2 * UpdateDownload::ReadBufferBytes,
             qPrintable(QString::number(network.mostHeld)));
    // A reply has no limit by default, which Qt reports as 0, so this proves that the download set
    // one.
    QCOMPARE(bound, UpdateDownload::ReadBufferBytes);
}

void tst_UpdateChecker::onlyPlainFileNamesAreSaved_data() {
    QTest::addColumn<QString>("path"); // the file's address, after the server's
    QTest::addColumn<QString>("name"); // what it is saved as; empty when refused

    QTest::newRow("plain") << "files/ventaro-1.10.bin"
                           << "ventaro-1.10.bin";
    // /hop redirects to files/ventaro-1.10.bin, yet the saved name must come from the signed
    // address and not from where the server leads.
    QTest::newRow("behind a redirect, named as first asked") << "hop/ventaro-2.bin"
                                                             << "ventaro-2.bin";
    // Names are judged after decoding: "%3Aname" becomes ":name", and Qt takes paths that begin
    // with a colon for its built-in resources.
    QTest::newRow("leading colon, a Qt resource path") << "files/%3Aname" << QString();
    QTest::newRow("colon inside") << "files/c%3Aname" << QString();
    QTest::newRow("absolute") << "files/%2Fabs" << QString();
    QTest::newRow("parent") << "files/..%2Fx" << QString();
    // Encoded, this is a single path segment. Decoded it reads "../../escape.bin" and would leave
    // the download folder.
    QTest::newRow("encoded slashes") << "files/..%2F..%2Fescape.bin" << QString();
    // Backslashes separate folders on Windows, so they are refused like slashes.
    QTest::newRow("encoded backslashes") << "files/..%5C..%5Cescape.bin" << QString();
    QTest::newRow("slash inside") << "files/a%2Fb" << QString();
    QTest::newRow("line break") << "files/x%0A" << QString();
    QTest::newRow("NUL") << "files/x%00y" << QString();
    // An address that ends in a slash has no last part to take a name from.
    QTest::newRow("empty") << "files/" << QString();
    QTest::newRow("dot") << "files/%2E" << QString();
    QTest::newRow("dot dot") << "files/%2E%2E" << QString();
}

void tst_UpdateChecker::onlyPlainFileNamesAreSaved() {
    QFETCH(QString, path);
    QFETCH(QString, name);

    publish(QStringLiteral("2"), path, file_);
    UpdateChecker checker(settings(url(QStringLiteral("control.json"))), &network_);
    QSignalSpy newer(&checker, &UpdateChecker::updateAvailable);
    QSignalSpy failed(&checker, &UpdateChecker::checkFailed);
    QSignalSpy done(&checker, &UpdateChecker::downloaded);
    QVERIFY(checker.check());
    QTRY_COMPARE(newer.size() + failed.size(), 1);
    // A bad name already fails the check, so the offer is never announced and no download folder
    // is made.
    if (name.isEmpty()) {
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().at(0).toString(), QStringLiteral("bad download name"));
        QVERIFY(!checker.download());
        QCOMPARE(FilesUnder(dir_->path()), QStringList{log()});
        QFile file(log());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The log has to end with this line, closed by CR and LF, so nothing may be logged after
        // the failure.
        QVERIFY(file.readAll().endsWith(" Check failed: bad download name\r\n"));
        return;
    }
    QVERIFY(checker.download());
    QTRY_COMPARE(done.size(), 1);
    const QString saved = folder() + u'/' + name;
    QCOMPARE(done.first().at(0).toString(), saved);
    QCOMPARE(FilesUnder(dir_->path()), QStringList({saved, log()}));
}

void tst_UpdateChecker::logHasOneStampedLinePerStep() {
    // A password or a token in the address must not reach the log.
    QUrl control(url(QStringLiteral("control.json?token=hush-token")));
    control.setUserInfo(QStringLiteral("maker:hush-password"));
    UpdateChecker checker(settings(control.toString()), &network_);
    QSignalSpy done(&checker, &UpdateChecker::downloaded);
    expectNewer(checker);
    QVERIFY(checker.download());
    QTRY_COMPARE(done.size(), 1);
    // 1000 milliseconds move the stamp from 13:48:20 to 13:48:21, which tells the lines of the
    // second check from the earlier ones.
    clock_.advance(1000);
    // The body stays a valid signed file, so the second check must fail on the status alone.
    control_.status = 404;
    QSignalSpy failed(&checker, &UpdateChecker::checkFailed);
    QVERIFY(checker.check());
    QTRY_COMPARE(failed.size(), 1);

    QFile file(log());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QString saved = QDir(folder()).filePath(QStringLiteral("ventaro-1.10.bin"));
    // The address is expected without its user name, password and query, though all three were in
    // the settings.
    const QStringList expected{
        "14/03/26 13:48:20 Checking for updates at " + url("control.json"),
        "14/03/26 13:48:20 Newer version 1.10.0.0 offered at " + url("files/ventaro-1.10.bin") +
            ", 1.9.0.0 running",
        "14/03/26 13:48:20 Downloading " + url("files/ventaro-1.10.bin") + " to " + saved,
        "14/03/26 13:48:20 Downloaded " + saved + ", its SHA-256 as offered",
        "14/03/26 13:48:21 Checking for updates at " + url("control.json"),
        "14/03/26 13:48:21 Check failed: HTTP error 404",
    };
    // The whole text is compared, so an extra line or a missing final line break fails as well.
    QCOMPARE(text, expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void tst_UpdateChecker::unwritableLogDoesNotStopTheUpdate() {
    UpdateChecker::Settings setup = settings(url(QStringLiteral("control.json")));
    setup.logPath = dir_->path(); // a folder cannot be appended to
    UpdateChecker checker(setup, &network_);
    QSignalSpy done(&checker, &UpdateChecker::downloaded);
    // The log fails from the first line on, and both the check and the download must still reach
    // their end.
    expectNewer(checker);
    QVERIFY(checker.download());
    QTRY_COMPARE(done.size(), 1);
}

QTEST_GUILESS_MAIN(tst_UpdateChecker)
#include "tst_UpdateChecker.moc"
