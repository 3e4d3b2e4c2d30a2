// A settings file as the store reads it: the input is written as the INI
// file, then every value in it is read through each of the store's reading
// functions, as the monitor's rooms read theirs.

#include "FuzzSupport.h"
#include "common/log/DiagnosticLog.h"
#include "common/settings/SettingsStore.h"
#include "common/settings/StoredColour.h"
#include "platform/Clock.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

class FixedClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::fromSecsSinceEpoch(1709300000); }
};

// The store logs every value of a wrong type; those lines go nowhere, the
// common data folder being one that cannot be made.
const QTemporaryDir& Folder() {
    static const QTemporaryDir folder = [] {
        qputenv("VENTARO_DATA_DIR", "/dev/null/ventaro");
        static const FixedClock clock;
        LogSetup setup;
        setup.originTag = QStringLiteral("[fuzz] ");
        setup.fallbackPath = QStringLiteral("/dev/null");
        setup.clock = &clock;
        InitLog(setup);
        return QTemporaryDir();
    }();
    Require(folder.isValid(), "a scratch folder can be made");
    return folder;
}

void ReadEveryWay(SettingsStore::Key& key, const QString& name) {
    // Qt lists the values of a section without a name but never finds them.
    if (!key.contains(name))
        return;
    const bool bytes = key.holdsBytes(name);
    if (const std::optional<int> number = key.readInt(name)) {
        Require(!bytes, "a byte value never reads as a number");
        Require(NumberFromColour(ColourFromNumber(*number)) == (*number & 0xFFFFFF),
                "a stored colour keeps its red, green and blue");
    }
    if (key.readText(name))
        Require(!bytes, "a byte value never reads as a text");
    if (key.readBool(name))
        Require(!bytes, "a byte value never reads as a boolean");
    key.readBytes(name);
    Require(key.readProtected(name).has_value(), "a protected value present reads as a text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A fresh name for every input: Qt keeps files it has read and would not
    // notice a rewrite of the same size within the same instant.
    static int inputs = 0;
    const QString path = Folder().filePath(QStringLiteral("settings-%1.ini").arg(++inputs));
    {
        QFile file(path);
        Require(file.open(QIODevice::WriteOnly), "the settings file can be written");
        Require(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size),
                "the settings file takes the whole input");
    }
    const QStringList names = QSettings(path, QSettings::IniFormat).allKeys();
    {
        SettingsStore store(path);
        const std::unique_ptr<SettingsStore::Key> key = store.open();
        Require(key != nullptr, "a settings file that exists can be opened");
        for (const QString& name : names)
            ReadEveryWay(*key, name);
    }
    QFile::remove(path);
    return 0;
}
