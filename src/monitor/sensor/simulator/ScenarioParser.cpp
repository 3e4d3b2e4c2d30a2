/*
 * Turns scenario text into scripted devices and timed events, stopping at the first error. Each
 * line is split into words; the first picks a handler from a table and the rest become its
 * arguments. Directives other than 'device' apply to the device added last, so the order of lines
 * matters. A handler that fails records a message with source and line number and returns false,
 * which ends the parse and brings the message to the caller.
 */
#include "monitor/sensor/simulator/ScenarioParser.h"

#include "monitor/sensor/simulator/ScenarioLine.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

constexpr int LongestReport = 65535;

// The three key types pair a key with the HidDeviceInfo member it fills, so another key of the
// same kind needs just a table row.
struct TextKey {
    const char* name;
    QString HidDeviceInfo::*field;
};
struct HexKey {
    const char* name;
    quint16 HidDeviceInfo::*field;
};
struct LengthKey {
    const char* name;
    int HidDeviceInfo::*field;
};

const TextKey TextKeys[] = {
    {"product", &HidDeviceInfo::product},
    {"manufacturer", &HidDeviceInfo::manufacturer},
    {"serial", &HidDeviceInfo::serial},
};
const HexKey HexKeys[] = {
    {"vid", &HidDeviceInfo::vendorId},
    {"pid", &HidDeviceInfo::productId},
    {"version", &HidDeviceInfo::version},
};
const LengthKey LengthKeys[] = {
    {"input", &HidDeviceInfo::inputReportLength},
    {"output", &HidDeviceInfo::outputReportLength},
};

// ASCII digits only; QChar::isDigit would also accept those of other scripts.
bool IsDecimalDigit(QChar ch) {
    return ch >= u'0' && ch <= u'9';
}

bool IsHexDigit(QChar ch) {
    return IsDecimalDigit(ch) || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F');
}

bool AllOf(QStringView text, bool (*accept)(QChar)) {
    // True for an empty text, which is why the callers test for that first.
    return std::all_of(text.begin(), text.end(), accept);
}

// Nine digits always fit an int; longer numbers are no sensible time or length.
std::optional<int> ParseDecimal(QStringView text) {
    // A sign or blank fails the digit test, so the result is never negative.
    if (text.isEmpty() || text.size() > 9 || !AllOf(text, IsDecimalDigit))
        return std::nullopt;
    return text.toInt();
}

std::optional<quint16> ParseHexWord(QStringView text) {
    // Four digits reach at most FFFF, so the conversion cannot overflow. "4d8" gives 0x04D8, while
    // "0x4D8" is refused: no prefix is allowed.
    if (text.isEmpty() || text.size() > 4 || !AllOf(text, IsHexDigit))
        return std::nullopt;
    return text.toUShort(nullptr, 16);
}

std::optional<char> ParseHexByte(QStringView text) {
    if (text.isEmpty() || text.size() > 2 || !AllOf(text, IsHexDigit))
        return std::nullopt;
    return static_cast<char>(text.toUShort(nullptr, 16));
}

// Exact, lower-case words only; "Yes" is refused.
std::optional<bool> ParseYesNo(QStringView text) {
    if (text == u"yes")
        return true;
    if (text == u"no")
        return false;
    return std::nullopt;
}

QString Quoted(const QString& text) {
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// Holds the state of one parse. Line number and devices add up and are never reset, so each text
// needs a parser of its own.
class ScenarioParser {
public:
    ScenarioParser(const QString& sourceName, const QDir& baseDir)
        : sourceName_(sourceName)
        , baseDir_(baseDir) {}

    bool parse(const QString& text);
    const QString& error() const { return error_; }
    Scenario& scenario() { return scenario_; }

private:
    using Directive = bool (ScenarioParser::*)(const QStringList& args);
    struct NamedDirective {
        const char* name;
        Directive parse;
    };
    static const NamedDirective Directives[];

    bool parseLine(QStringView line);
    bool device(const QStringList& args);
    bool deviceKey(ScenarioDevice& device, const QString& key, const QString& value);
    bool report(const QStringList& args);
    bool pace(const QStringList& args);
    bool writes(const QStringList& args);
    bool unplug(const QStringList& args) { return event(args, false); }
    bool plug(const QStringList& args) { return event(args, true); }
    bool event(const QStringList& args, bool plugIn);

    // Null when there is no device yet, with the error already recorded; the caller just returns
    // false.
    ScenarioDevice* lastDevice();
    std::optional<QString> singleArgument(const QStringList& args);
    std::optional<int> milliseconds(const QString& name, const QString& value);
    bool badValue(const QString& name, const QString& value, const QString& expected);
    bool fail(const QString& reason);

    QString sourceName_;
    // Relative file names of 'writes' are resolved against this folder.
    QDir baseDir_;
    Scenario scenario_;
    // Raised before a line is parsed, so messages count from 1.
    int lineNumber_ = 0;
    // The current line's first word, set before its handler runs because the shared helpers name
    // it in their messages.
    QString directive_;
    QString error_;
};

const ScenarioParser::NamedDirective ScenarioParser::Directives[] = {
    {"device", &ScenarioParser::device}, {"report", &ScenarioParser::report},
    {"pace", &ScenarioParser::pace},     {"writes", &ScenarioParser::writes},
    {"unplug", &ScenarioParser::unplug}, {"plug", &ScenarioParser::plug},
};

bool ScenarioParser::parse(const QString& text) {
    // The pieces are views into text, not copies. A carriage return left at a line's end counts as
    // a blank when the line is split.
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    for (const QStringView line : lines) {
        ++lineNumber_;
        if (!parseLine(line))
            return false;
    }
    return true;
}

bool ScenarioParser::parseLine(QStringView line) {
    QString reason;
    const std::optional<QStringList> words = SplitScenarioLine(line, &reason);
    if (!words)
        return fail(reason);
    // Blank lines and lines with nothing but a comment are accepted.
    if (words->isEmpty())
        return true;
    directive_ = words->first();
    const QStringList args = words->mid(1);
    for (const NamedDirective& named : Directives) {
        if (directive_ == QLatin1String(named.name))
            return (this->*named.parse)(args);
    }
    return fail(QStringLiteral("unknown directive %1").arg(Quoted(directive_)));
}

bool ScenarioParser::device(const QStringList& args) {
    // Filled apart from the scenario and added only once each key has passed.
    ScenarioDevice device;
    QSet<QString> given;
    for (const QString& arg : args) {
        const qsizetype equals = arg.indexOf(u'=');
        // Covers both a missing sign (-1) and an empty key (0). Only the first sign separates, so
        // a=b=c gives key a with value b=c.
        if (equals <= 0)
            return fail(QStringLiteral("expected key=value, got %1").arg(Quoted(arg)));
        const QString key = arg.left(equals);
        if (given.contains(key))
            return fail(QStringLiteral("key %1 given twice").arg(Quoted(key)));
        given.insert(key);
        if (!deviceKey(device, key, arg.mid(equals + 1)))
            return false;
    }
    scenario_.devices.append(device);
    return true;
}

// Tries the three tables first, then the keys that belong to the ScenarioDevice itself. An empty
// value is fine for a text key but fails the other kinds.
bool ScenarioParser::deviceKey(ScenarioDevice& device, const QString& key, const QString& value) {
    HidDeviceInfo& info = device.info;
    for (const TextKey& text : TextKeys) {
        if (key == QLatin1String(text.name)) {
            info.*text.field = value;
            return true;
        }
    }
    for (const HexKey& hex : HexKeys) {
        if (key == QLatin1String(hex.name)) {
            const std::optional<quint16> number = ParseHexWord(value);
            if (!number)
                return badValue(key, value, QStringLiteral("one to four hexadecimal digits"));
            info.*hex.field = *number;
            return true;
        }
    }
    for (const LengthKey& length : LengthKeys) {
        if (key == QLatin1String(length.name)) {
            const std::optional<int> number = ParseDecimal(value);
            // A length of 1 is accepted but holds the report ID alone, so a later 'report' for
            // that device cannot fit.
            if (!number || *number < 1 || *number > LongestReport)
                return badValue(key, value,
                                QStringLiteral("a length from 1 to %1").arg(LongestReport));
            info.*length.field = *number;
            return true;
        }
    }
    if (key == u"openable") {
        const std::optional<bool> openable = ParseYesNo(value);
        if (!openable)
            return badValue(key, value, QStringLiteral("yes or no"));
        device.openable = *openable;
        return true;
    }
    if (key == u"pace") {
        const std::optional<int> paceMs = milliseconds(key, value);
        if (paceMs)
            device.paceMs = *paceMs;
        // On failure milliseconds has already recorded the message.
        return paceMs.has_value();
    }
    return fail(QStringLiteral("unknown key %1").arg(Quoted(key)));
}

// Checks against the input length known by now, which is final: only the device's own line can set
// it.
bool ScenarioParser::report(const QStringList& args) {
    ScenarioDevice* device = lastDevice();
    if (device == nullptr)
        return false;
    if (args.isEmpty())
        return fail(QStringLiteral("'report' needs at least one byte"));
    QByteArray data;
    for (const QString& arg : args) {
        const std::optional<char> byte = ParseHexByte(arg);
        if (!byte)
            return fail(QStringLiteral("bad byte %1: expected one or two hexadecimal digits")
                            .arg(Quoted(arg)));
        data.append(*byte);
    }
    // The report ID takes the first byte of every input report.
    if (data.size() >= device->info.inputReportLength)
        return fail(QStringLiteral("%1 bytes do not fit after the report ID in an input report "
                                   "of %2 bytes")
                        .arg(data.size())
                        .arg(device->info.inputReportLength));
    // With an input length of 65, 64 data bytes get here and 65 do not.
    device->reports.append(data);
    return true;
}

// Replaces a pace given on the device line or by an earlier 'pace'; the last one counts.
bool ScenarioParser::pace(const QStringList& args) {
    ScenarioDevice* device = lastDevice();
    if (device == nullptr)
        return false;
    const std::optional<QString> value = singleArgument(args);
    if (!value)
        return false;
    const std::optional<int> paceMs = milliseconds(directive_, *value);
    if (paceMs)
        device->paceMs = *paceMs;
    return paceMs.has_value();
}

bool ScenarioParser::writes(const QStringList& args) {
    ScenarioDevice* device = lastDevice();
    if (device == nullptr)
        return false;
    const std::optional<QString> path = singleArgument(args);
    if (!path)
        return false;
    // An empty pair of quotes is one empty word, so it passes the argument count and has to be
    // caught here.
    if (path->isEmpty())
        return fail(QStringLiteral("'writes' needs a file name"));
    // An absolute name stays as it is. From the folder /a/b the name ../c.log becomes /a/c.log.
    device->writesPath = QDir::cleanPath(baseDir_.absoluteFilePath(*path));
    return true;
}

bool ScenarioParser::event(const QStringList& args, bool plugIn) {
    if (lastDevice() == nullptr)
        return false;
    const std::optional<QString> value = singleArgument(args);
    if (!value)
        return false;
    const std::optional<int> atMs = milliseconds(directive_, *value);
    if (atMs) {
        // Devices are only ever appended, so this index keeps meaning the same device.
        const int deviceIndex = static_cast<int>(scenario_.devices.size() - 1);
        // Kept in the order written, not sorted by time.
        scenario_.events.append({*atMs, deviceIndex, plugIn});
    }
    return atMs.has_value();
}

ScenarioDevice* ScenarioParser::lastDevice() {
    if (scenario_.devices.isEmpty()) {
        fail(QStringLiteral("%1 before any 'device'").arg(Quoted(directive_)));
        return nullptr;
    }
    // Points into the list and holds only until the next device is appended, so handlers use it at
    // once and do not store it.
    return &scenario_.devices.last();
}

std::optional<QString> ScenarioParser::singleArgument(const QStringList& args) {
    if (args.size() != 1) {
        fail(QStringLiteral("%1 takes one value, got %2").arg(Quoted(directive_)).arg(args.size()));
        return std::nullopt;
    }
    return args.first();
}

std::optional<int> ScenarioParser::milliseconds(const QString& name, const QString& value) {
    const std::optional<int> number = ParseDecimal(value);
    if (!number)
        badValue(name, value, QStringLiteral("milliseconds, a whole number"));
    return number;
}

bool ScenarioParser::badValue(const QString& name, const QString& value, const QString& expected) {
    // One call fills in all three texts, so a %1 inside the user's value is not taken for a
    // placeholder.
    return fail(QStringLiteral("bad value %1 for %2: expected %3")
                    .arg(Quoted(value), Quoted(name), expected));
}

// Returns false in every case, so a handler can record the reason and leave in one statement.
bool ScenarioParser::fail(const QString& reason) {
    error_ = QStringLiteral("%1:%2: %3").arg(sourceName_, QString::number(lineNumber_), reason);
    return false;
}

} // namespace

std::optional<Scenario> ParseScenario(const QString& text, const QString& sourceName,
                                      const QDir& baseDir, QString* error) {
    ScenarioParser parser(sourceName, baseDir);
    if (!parser.parse(text)) {
        if (error != nullptr)
            *error = parser.error();
        // What was parsed before the error is dropped with the parser.
        return std::nullopt;
    }
    // Moved out rather than copied, as the parser ends here.
    return std::move(parser.scenario());
}

std::optional<Scenario> ReadScenarioFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error != nullptr)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QString text = QString::fromUtf8(file.readAll());
    // Names in the file are relative to the file's own folder, not to the working directory.
    return ParseScenario(text, path, QFileInfo(path).absoluteDir(), error);
}
