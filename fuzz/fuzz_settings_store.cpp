// A settings file as the store reads it: the input is written as the INI
// file, then every value in it is read through each of the store's reading
// functions, as the monitor's rooms read theirs.

#include "FuzzSupport.h"
#include "common/log/DiagnosticLog.h"
#include "common/settings/SettingsStore.h"
#include "common/settings/StoredColor.h"
#include "platform/Clock.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

class FixedClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::fromSecsSinceEpoch(1709300000); }
};

void Silent(QtMsgType, const QMessageLogContext&, const QString&) {}

// The store logs every value of a wrong type; those lines go nowhere, the
// common data folder being one that cannot be made, and so do Qt's warnings
// about writing there.
const QTemporaryDir& Folder() {
    static const QTemporaryDir folder = [] {
        qInstallMessageHandler(Silent);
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
        Require(NumberFromColor(ColorFromNumber(*number)) == (*number & 0xFFFFFF),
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
    // Qt keeps the files it has read and reads one again only when its time
    // stamp or size changed: every input gets a time of its own. One name
    // for all keeps Qt's memory steady, so the fuzzer's leak check stays
    // quiet.
    static qint64 inputs = 0;
    const QString path = Folder().filePath(QStringLiteral("settings.ini"));
    {
        QFile file(path);
        Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate),
                "the settings file can be written");
        Require(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size),
                "the settings file takes the whole input");
        Require(file.setFileTime(QDateTime::fromSecsSinceEpoch(++inputs),
                                 QFileDevice::FileModificationTime),
                "the settings file takes a time stamp");
    }
    const QStringList names = QSettings(path, QSettings::IniFormat).allKeys();
    SettingsStore store(path);
    const std::unique_ptr<SettingsStore::Key> key = store.open();
    Require(key != nullptr, "a settings file that exists can be opened");
    for (const QString& name : names)
        ReadEveryWay(*key, name);
    return 0;
}
