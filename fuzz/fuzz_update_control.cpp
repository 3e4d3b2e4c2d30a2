// The update checker's control file: the input read as a whole file, then
// as a payload signed with the harness's own key (so the fuzzer reaches what
// follows the signature), then as a download's file name.

#include "FuzzSupport.h"
#include "platform/UpdateControlFile.h"
#include "platform/UpdateTransfer.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <sodium.h>

#include <variant>

namespace {

struct HarnessKey {
    // Both buffers get their full size here, before the constructor's body lets libsodium write
    // into them.
    QByteArray publicKey = QByteArray(crypto_sign_PUBLICKEYBYTES, 0);
    QByteArray secretKey = QByteArray(crypto_sign_SECRETKEYBYTES, 0);

    // From a fixed seed, so a kept input replays the same way.
    HarnessKey() {
        const QByteArray seed(crypto_sign_SEEDBYTES, 'v');
        // Must come before the other libsodium calls. It returns 1 when already initialised, so
        // only a negative value is a failure.
        Require(sodium_init() >= 0, "the cryptography library starts");
        crypto_sign_seed_keypair(bytes(publicKey), bytes(secretKey),
                                 reinterpret_cast<const unsigned char*>(seed.constData()));
    }
    static unsigned char* bytes(QByteArray& data) {
        // data() detaches the array, so the bytes written through the pointer belong to this array
        // alone.
        return reinterpret_cast<unsigned char*>(data.data());
    }
};

// Built on the first call and kept for the process, so signing and reading use the same pair.
const HarnessKey& Key() {
    static const HarnessKey key;
    return key;
}

QByteArray SignedByHarness(const QByteArray& payload) {
    QByteArray signature(crypto_sign_BYTES, 0);
    // Signs the raw payload, not its base64 form. The length is not asked for, as a detached
    // signature has the fixed size allocated above.
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(payload.constData()),
                         quint64(payload.size()),
                         reinterpret_cast<const unsigned char*>(Key().secretKey.constData()));
    const QJsonObject outer{{"control", QString::fromLatin1(payload.toBase64())},
                            {"signature", QString::fromLatin1(signature.toBase64())}};
    return QJsonDocument(outer).toJson();
}

const QString Folder = QStringLiteral("/var/lib/Norvane/Ventaro");

// The saved file lies right in the folder, whatever the name.
void CheckSavedPath(const QString& name) {
    const QString path = Folder + u'/' + name;
    // A name of ".." fails here, since cleaning would resolve it to the parent folder.
    Require(QDir::cleanPath(path) == path, "a plain name joins to a clean path");
    Require(QDir(Folder).filePath(name) == path, "a plain name is read as a name in the folder");
    // The last slash has to be the one joined above: "a/b" passes both checks before this and
    // fails only here.
    Require(path.lastIndexOf(u'/') == Folder.size(), "a plain name holds no separator");
}

void CheckOffer(const std::variant<UpdateOffer, QString>& read) {
    const UpdateOffer* offer = std::get_if<UpdateOffer>(&read);
    if (!offer) {
        Require(!std::get<QString>(read).isEmpty(), "a refusal says why");
        return;
    }
    Require(IsDownloadUrl(offer->url), "an offered address is https: or loopback");
    Require(offer->size >= 1 && offer->size <= UpdateControlFile::MaxSize,
            "an offered size is a positive whole number");
    Require(offer->sha256.size() == 32, "an offered checksum is 32 bytes");
    Require(DownloadFileName(offer->url) == offer->fileName, "the offered name is the address's");
    Require(IsPlainFileName(offer->fileName), "an offered name is a plain file name");
    CheckSavedPath(offer->fileName);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = Bytes(data, size);
    const auto asFile = UpdateControlFile::read(input, Key().publicKey);
    Require(std::holds_alternative<QString>(asFile), "nothing the harness did not sign is offered");
    // Here the signature matches, so the payload decides; either a sound offer or a refusal with a
    // reason will do.
    CheckOffer(UpdateControlFile::read(SignedByHarness(input), Key().publicKey));
    const QString name = QString::fromUtf8(input);
    // Names that are not plain are skipped, since only plain ones are expected to stay in the
    // folder.
    if (IsPlainFileName(name))
        CheckSavedPath(name);
    return 0;
}
