/*
 * Opens an INI file for one operation at a time and converts between its loosely typed values and
 * the types callers ask for. open() makes the folder and the file, narrows the file's rights and
 * hands out a Key that owns the QSettings. The readers yield nothing for an absent value, so that
 * callers can leave what they hold untouched, and they log a value of the wrong type. Writes are
 * flushed at the latest by the Key's destructor, which then narrows the rights again.
 */
#include "SettingsStore.h"

#include "common/log/DiagnosticLog.h"
#include "platform/DataFolders.h"
#include "platform/SecretBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

QString SettingsStore::keyPath() {
    // Plays no part in open(), which goes by filePath_ alone.
    return QStringLiteral("Software\\Norvane\\Ventaro");
}

SettingsStore::SettingsStore()
    : SettingsStore(DataFolders::settingsFile()) {}

SettingsStore::SettingsStore(QString filePath)
    : filePath_(std::move(filePath)) {}

namespace {

// The file holds protected passwords: only its owner may read it, whatever
// rights an earlier version left on it.
void keepPrivate(const QString& filePath) {
    // This replaces the whole set of rights, so those of group and others are dropped rather than
    // kept beside the owner's.
    QFile::setPermissions(filePath, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

std::unique_ptr<SettingsStore::Key> SettingsStore::open() const {
    // The folder comes first, since opening a file does not create the folders above it.
    if (!DataFolders::makePrivateDir(QFileInfo(filePath_).absolutePath()))
        return nullptr;
    // Creating the file is creating the key: it exists from the first open on,
    // even while it holds no value.
    QFile file(filePath_);
    // ReadWrite creates a missing file but keeps the content of an existing one, and fails here if
    // the file cannot be written.
    if (!file.open(QIODevice::ReadWrite))
        return nullptr;
    file.close();
    // The rights are narrowed before QSettings can put any value into the file.
    keepPrivate(filePath_);
    auto settings = std::make_unique<QSettings>(filePath_, QSettings::IniFormat);
    // QSettings reports a file it cannot access or parse through its status, not by an exception.
    if (settings->status() != QSettings::NoError)
        return nullptr;
    return std::make_unique<Key>(std::move(settings));
}

void SettingsStore::ScriviBool(const QString& name, bool value) const {
    // The Key lives until the end of this if statement, so its destructor flushes the value before
    // the call returns.
    if (auto key = open())
        key->writeBool(name, value);
}

void SettingsStore::ScriviIntero(const QString& name, int value) const {
    if (auto key = open())
        key->writeInt(name, value);
}

SettingsStore::Key::Key(std::unique_ptr<QSettings> settings)
    : settings_(std::move(settings)) {}

SettingsStore::Key::~Key() {
    // Flushing comes first because QSettings may put a new file in place of the old one; the
    // rights must be set on the file that remains.
    settings_->sync();
    keepPrivate(settings_->fileName());
}

bool SettingsStore::Key::contains(const QString& name) const {
    return settings_->contains(name);
}

bool SettingsStore::Key::holdsBytes(const QString& name) const {
    // An absent value gives an invalid QVariant, so the answer is false for it too.
    return settings_->value(name).typeId() == QMetaType::QByteArray;
}

void SettingsStore::Key::reportWrongType(const QString& name, const char* expected) {
    // The log gets the name of the setting but not its content.
    WriteLog(QStringLiteral("Setting %1 ignored: not %2").arg(name, QLatin1String(expected)));
}

// Accepts the words true and false in any case, and whole numbers, where everything but 0 is true:
// "TRUE" and "2" give true, "0" gives false, and "yes" is logged and gives nothing.
std::optional<bool> SettingsStore::Key::readBool(const QString& name) {
    if (!contains(name))
        return std::nullopt;
    const QString text = settings_->value(name).toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    // A byte value holding digits would parse as a number, so its type is checked as well.
    if (!ok || settings_->value(name).typeId() == QMetaType::QByteArray) {
        reportWrongType(name, "a boolean");
        return std::nullopt;
    }
    return number != 0;
}

std::optional<int> SettingsStore::Key::readInt(const QString& name) {
    if (!contains(name))
        return std::nullopt;
    const QVariant value = settings_->value(name);
    bool ok = false;
    // An INI file hands numbers back as text once reloaded, so the value is parsed from its text
    // form. " 42 " gives 42, while "3000000000" does not fit an int and is refused, not cut down.
    const int number = value.toString().trimmed().toInt(&ok);
    if (!ok || value.typeId() == QMetaType::QByteArray) {
        reportWrongType(name, "an integer");
        return std::nullopt;
    }
    return number;
}

std::optional<QString> SettingsStore::Key::readText(const QString& name) {
    if (!contains(name))
        return std::nullopt;
    // Numbers are texts too: the file does not tell them apart.
    const QVariant value = settings_->value(name);
    // A byte value converts to QString as well, so it has to be refused by its type.
    if (value.typeId() == QMetaType::QByteArray || !value.canConvert<QString>()) {
        reportWrongType(name, "a text");
        return std::nullopt;
    }
    return value.toString();
}

std::optional<QByteArray> SettingsStore::Key::readBytes(const QString& name) {
    if (!contains(name))
        return std::nullopt;
    const QVariant value = settings_->value(name);
    // The INI format marks byte values in the file, so this type survives being written and loaded
    // again.
    if (value.typeId() != QMetaType::QByteArray) {
        reportWrongType(name, "a byte value");
        return std::nullopt;
    }
    return value.toByteArray();
}

// Absent gives nothing, while a value that is there but unusable gives empty text, so callers can
// tell the two apart.
std::optional<QString> SettingsStore::Key::readProtected(const QString& name) {
    if (!contains(name))
        return std::nullopt;
    const QVariant value = settings_->value(name);
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (value.typeId() != QMetaType::QByteArray) {
        // Unlike the other readers, this one answers a wrong type with empty text.
        reportWrongType(name, "a protected value");
        return QString();
    }
    return SecretBox::unprotect(value.toByteArray()).value_or(QString());
}

void SettingsStore::Key::writeBool(const QString& name, bool value) {
    // Stored as a number, which readBool takes back through its non-zero test.
    settings_->setValue(name, value ? 1 : 0);
}

void SettingsStore::Key::writeInt(const QString& name, int value) {
    settings_->setValue(name, value);
}

void SettingsStore::Key::writeText(const QString& name, const QString& value) {
    settings_->setValue(name, value);
}

void SettingsStore::Key::writeBytes(const QString& name, const QByteArray& value) {
    settings_->setValue(name, value);
}

// A secret that cannot be protected on this machine is not stored at all:
// never in the clear.
void SettingsStore::Key::writeProtected(const QString& name, const QString& secret) {
    try {
        // protect() runs before setValue(), so when it throws, nothing of the new secret has
        // reached the settings.
        settings_->setValue(name, SecretBox::protect(secret));
    } catch (const std::runtime_error& error) {
        // An old value must not outlive the one that could not replace it.
        settings_->remove(name);
        WriteLog(
            QStringLiteral("Setting %1 not saved: %2").arg(name, QString::fromUtf8(error.what())));
    }
}

void SettingsStore::Key::remove(const QString& name) {
    settings_->remove(name);
}

bool SettingsStore::Key::sync() {
    // The setters return no result, because QSettings may write later; the status covers them only
    // after this flush.
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}
