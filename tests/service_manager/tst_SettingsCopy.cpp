// Copying the user's settings over the service's: the user's files that are
// not read at all, what reaches the service, what is refused and said. The
// copy through the window and the admin program is proven with them.

#include "platform/SmallFileRead.h"
#include "service_manager/SettingsAllowList.h"
#include "service_manager/SettingsCopy.h"

#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The service's own values, set by its administrator before each copy.
const QVariantMap ServiceOwn{{QStringLiteral("customautosavefilename"), QStringLiteral("own.log")},
                             {QStringLiteral("programma"), QStringLiteral("/usr/bin/own-alarm")}};

// A serialized value of a type no program has: decoding it makes Qt warn.
const QByteArray Serialized = "@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\tNoSuchTyp\\0)";

// A text and bytes that need QSettings' quotes and escapes.
const QString Subject = QStringLiteral("@home; caf\u00e9 = \\ok\\");
// The spaces at both ends are lost unless the value is quoted. The digit 1 right after U+0001 is
// there because a hex escape would swallow it: \x1 followed by a bare 1 reads as \x11.
const QString Body = QStringLiteral(" T=%T\u00011\t|end ");
// Built from hex because a zero byte would end a plain literal. ff makes it invalid as UTF-8, so a
// detour through text would damage it, and 31 is the digit 1 straight after the zero byte, which
// must not join that byte's escape.
const QByteArray Sealed = QByteArray::fromHex("0102") + "sealed" + QByteArray::fromHex("ff0031");

// QSettings gives keys in [General] no prefix, so lingua here is read as "lingua", while the same
// key under [Other] is "Other/lingua".
QByteArray General(const QByteArray& lines) {
    return "[General]\n" + lines;
}

// One report line for each key, in the order given. Rows join several of these lists with +, and
// the joined order has to match the report's exactly.
QStringList NotCopied(const QStringList& keys, const QString& reason) {
    QStringList lines;
    for (const QString& key : keys)
        lines << QStringLiteral("Not copied: ") + key + u' ' + reason;
    return lines;
}

// A file as the monitor writes it, through QSettings, with values that need
// its quotes and escapes.
QByteArray MonitorWritten(const QString& path) {
    {
        // The inner block ends the life of this QSettings, whose destructor writes the values out;
        // without it the read below could find no file.
        QSettings user(path, QSettings::IniFormat);
        user.setValue(QStringLiteral("lingua"), 2);
        user.setValue(QStringLiteral("icona_temp"), 0);
        // QSettings writes this as the word true, yet the row that uses this file expects "1" at
        // the service: the copy writes a boolean in its own form.
        user.setValue(QStringLiteral("Spegni_PC"), true);
        user.setValue(QStringLiteral("calibrazione"), -3);
        user.setValue(QStringLiteral("Tmin"), QStringLiteral("-5.5"));
        // The comma would split an unquoted value into a list, which the copy refuses, so this one
        // also proves that quoted commas are accepted.
        user.setValue(QStringLiteral("email"),
                      QStringLiteral("a@example.org, \"B\" <b@example.org>"));
        user.setValue(QStringLiteral("oggetto"), Subject);
        user.setValue(QStringLiteral("testo"), Body);
        user.setValue(QStringLiteral("web_pass"), Sealed);
        // Exactly the longest value allowed; a later row goes one byte over and is refused.
        user.setValue(QStringLiteral("sms_testo"), QString(ServiceValueLimit, u'y'));
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Two steps are tested apart: ReadSmallFile, which decides whether a file is read at all, and
// CopySettingsValues, which gets bytes already read and decides which of them reach the service.
// The files planted once in initTestCase serve the rows of both.
class tst_SettingsCopy : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;

    QString path(const QString& name) const { return scratch_.filePath(name); }

    // False also for a short write. Opening with WriteOnly empties a file that is already there.
    static bool write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // Root's secret, and a user's settings that are a link to it.
    bool plantLink() {
        // The test's own user owns this file and may read it, so a refusal of link.conf comes from
        // its being a link and not from the permissions.
        const QString secret = path(QStringLiteral("secret.conf"));
        return write(secret, General("web_user=root's secret\n")) &&
               QFile::setPermissions(secret, QFile::ReadOwner | QFile::WriteOwner) &&
               QFile::link(secret, path(QStringLiteral("link.conf")));
    }

    // 2,000,000 keys in 44 MB.
    bool plantLargeFile() {
        QByteArray bytes = "[General]\n";
        bytes.reserve(44'000'100);
        // Each line is 23 bytes, so the file is about 175 times the 262144 bytes named in the
        // refusal.
        for (int i = 0; i < 2'000'000; ++i)
            bytes += "k" + QByteArray::number(i).rightJustified(7, '0') + "=value_of_k_12\n";
        return write(path(QStringLiteral("big.conf")), bytes);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(QDir(scratch_.path()).mkpath(QStringLiteral("folder")));
        // An ordinary file standing where a row wants a folder, so that blocker/Ventaro.conf can
        // never be created.
        QVERIFY(write(path(QStringLiteral("blocker")), QByteArray()));
        // Opening a pipe for reading normally waits for a writer. None ever comes here, so a
        // reader that opened it that way would hang the test instead of failing it.
        QVERIFY(mkfifo(QFile::encodeName(path(QStringLiteral("pipe.conf"))), 0600) == 0);
        QVERIFY(plantLink());
        QVERIFY(plantLargeFile());
    }

    // The window reads the user's file as the user; these it does not send.
    void userFilesNotRead_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("refusal");

        QTest::newRow("no user settings") << "missing.conf"
                                          << "does not exist";
        QTest::newRow("user settings are a folder") << "folder"
                                                    << "is not a file";
        QTest::newRow("a pipe that nobody writes") << "pipe.conf"
                                                   << "is not a file";
        QTest::newRow("a link to root's file") << "link.conf"
                                               << "is a symbolic link, which is not followed";
        QTest::newRow("44 MB") << "big.conf"
                               << "is larger than 262144 bytes";
    }

    void userFilesNotRead() {
        QFETCH(QString, from);
        QFETCH(QString, refusal);
        const SmallFileRead read = ReadSmallFile(path(from), SettingsFileLimit);
        // A refused file yields no bytes at all, not an empty array, which would look like an
        // empty file.
        QVERIFY(!read.bytes);
        QCOMPARE(read.refusal, refusal);
    }

    void nothingIsCopied_data() {
        // The user's settings go in as bytes, "to" is relative to the scratch folder, and <from>
        // and <to> in the reason are filled in by the test.
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("reason");

        const QByteArray plain = General("lingua=1\n");
        // The copy checks the size itself and does not rely on its caller having read the file
        // with a limit.
        QTest::newRow("one byte too many")
            << QByteArray(SettingsFileLimit + 1, '#') << "service/Ventaro.conf"
            << "<from> is larger than 262144 bytes";
        QTest::newRow("service folder is a file") << plain << "blocker/Ventaro.conf"
                                                  << "<to> cannot be opened";
    }

    void nothingIsCopied() {
        QFETCH(QByteArray, user);
        QFETCH(QString, to);
        QFETCH(QString, reason);
        // Clears the folder first, so that the last check shows that the refused copy did not
        // create it.
        QDir(path(QStringLiteral("service"))).removeRecursively();
        // This file need not exist: the path serves only to name the source in the report.
        const QString from = QStringLiteral("/home/someone/.config/Norvane/Ventaro.conf");

        const SettingsCopyResult result = CopySettingsValues(user, from, path(to));
        QVERIFY(!result.copied);
        QCOMPARE(result.report, QStringLiteral("Nothing copied: ") +
                                    reason.replace(QStringLiteral("<from>"), from)
                                        .replace(QStringLiteral("<to>"), path(to)));
        QVERIFY(!QFile::exists(path(QStringLiteral("service"))));
    }

    void onlyPlainAllowedValuesArrive_data() {
        // "arrived" holds byte arrays where bytes are expected and text for everything else;
        // "refused" holds the report's lines after the first, in order.
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QVariantMap>("arrived");
        QTest::addColumn<QStringList>("refused");

        QTest::newRow("the monitor's own values, typed")
            << MonitorWritten(path(QStringLiteral("written.conf")))
            << QVariantMap{{"lingua", "2"},      {"icona_temp", "0"},
                           {"Spegni_PC", "1"},   {"calibrazione", "-3"},
                           {"Tmin", "-5.5"},     {"email", "a@example.org, \"B\" <b@example.org>"},
                           {"oggetto", Subject}, {"testo", Body},
                           {"web_pass", Sealed}, {"sms_testo", QString(ServiceValueLimit, u'y')}}
            << QStringList();
        // A refused key does not stop the copy: lingua comes after three of them and still
        // arrives.
        QTest::newRow("the alarm's program")
            << General("programma=/home/user/mine.sh\nStart_prog=1\nTmax_progr=-100\n"
                       "lingua=2\n")
            << QVariantMap{{"lingua", "2"}}
            << NotCopied({"programma", "Start_prog", "Tmax_progr"},
                         "is set only in the service's own settings");
        QTest::newRow("an autosave file of root's")
            << General("customautosavefilename=/etc/shadow\n") << QVariantMap()
            << NotCopied({"customautosavefilename"}, "is set only in the service's own settings");
        // Of these only the plain host name in smtp may come from the user.
        QTest::newRow("addresses, a listen endpoint, a certificate file")
            << General("web_server=http://example.org/\nsms_server=http://example.org/\n"
                       "metrics_listen=0.0.0.0:9478\nupdate_url=http://example.org/u\n"
                       "smtp_cafile=/home/user/ca.pem\nsmtp=mail.example.org\n")
            << QVariantMap{{"smtp", "mail.example.org"}}
            << NotCopied(
                   {"web_server", "sms_server", "metrics_listen", "update_url", "smtp_cafile"},
                   "is set only in the service's own settings");
        // The same value bare, in quotes and with its @ written as \x40, so the check has to see
        // the value after unescaping. @String and @Invalid are refused too, although neither holds
        // an unknown type.
        QTest::newRow("serialized values")
            << General("testo=" + Serialized + "\nTmin=\"" + Serialized + "\"\nTmax=\\x40" +
                       Serialized.mid(1) + "\nicona_temp=" + Serialized +
                       "\nweb_pass=" + Serialized + "\noggetto=@String(\\0a)\nlingua=@Invalid()\n")
            << QVariantMap()
            << NotCopied({"testo", "Tmin", "Tmax", "icona_temp", "web_pass", "oggetto", "lingua"},
                         "is a serialized value, not plain data");
        // Tmin shows that the form counts as well as the content: the 10 inside would pass as a
        // number, but it is wrapped as bytes.
        QTest::newRow("values of another type")
            << General("lingua=two\ncalibrazione=1.5\nicona_temp=maybe\nweb_pass=in the clear\n"
                       "Tmin=@ByteArray(10)\n")
            << QVariantMap()
            << NotCopied({"lingua", "calibrazione"}, "is not a whole number") +
                   NotCopied({"icona_temp"}, "is not a boolean") +
                   NotCopied({"web_pass"}, "is not an encrypted value") +
                   NotCopied({"Tmin"}, "is a byte value, not plain data of its type");
        // The comma outside quotes makes email a list. For a repeated key neither value is taken,
        // and each occurrence gets its own line in the report.
        QTest::newRow("more than one value")
            << General("email=a@example.org, " + Serialized + "\nlingua=1\nlingua=2\n")
            << QVariantMap()
            << NotCopied({"email"}, "is a list or ends in a comment, not one value") +
                   NotCopied({"lingua", "lingua"}, "is given more than once");
        // An open quote or a trailing backslash spoils only its own line: Tmin=4 follows the
        // continued sms_to and is still read as a setting.
        QTest::newRow("too long, unclosed, continued")
            << General("testo=" + QByteArray(ServiceValueLimit + 1, 'x') +
                       "\noggetto=\"open\nsms_to=123\\\nTmin=4\n")
            << QVariantMap{{"Tmin", "4"}}
            << NotCopied({"testo"}, "is longer than 4096 bytes") +
                   NotCopied({"oggetto"}, "has a quote that is not closed") +
                   NotCopied({"sms_to"}, "goes on to the next line");
        // Names are matched as written. Lingua differs in case, and %61 stands for the letter a,
        // so QSettings would read that key as programma. In the report the bell character becomes
        // a question mark and the 65-letter name is cut to 64 with dots.
        QTest::newRow("names the monitor does not know")
            << General("Lingua=1\nprogr%61mma=/home/user/mine.sh\nbell\akey=1\n" +
                       QByteArray(65, 'k') + "=1\n[Other]\nlingua=3\n")
            << QVariantMap()
            << NotCopied(
                   {"Lingua", "progr%61mma", "bell?key", QString(64, u'k') + "...", "Other/lingua"},
                   "is not a setting of the monitor");
        // Of 25 unknown keys the report names the first 20, k0 to k19, and only counts the other
        // 5, so a hostile file cannot flood it.
        QByteArray many;
        for (int i = 0; i < 25; ++i)
            many += "k" + QByteArray::number(i) + "=1\n";
        QStringList named;
        for (int i = 0; i < 20; ++i)
            named << QStringLiteral("k%1").arg(i);
        QTest::newRow("many names")
            << General(many) << QVariantMap()
            << NotCopied(named, "is not a setting of the monitor") +
                   QStringList(QStringLiteral("Not copied either: 5 more values"));
    }

    void onlyPlainAllowedValuesArrive() {
        QFETCH(QByteArray, user);
        QFETCH(QVariantMap, arrived);
        QFETCH(QStringList, refused);
        // The pattern matches any warning with text in it, so a row fails if the copy lets Qt try
        // to decode the unknown type.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        const QString from = path(QStringLiteral("Ventaro.conf"));
        const QString to = path(QStringLiteral("own/Ventaro.conf"));
        // Starts each row from the service's own values alone; otherwise values from the row
        // before would still be there.
        QFile::remove(to);
        {
            // Closed before the copy starts, so that the service's values are on disk by then.
            QSettings service(to, QSettings::IniFormat);
            for (auto own = ServiceOwn.begin(); own != ServiceOwn.end(); ++own)
                service.setValue(own.key(), own.value());
        }

        const SettingsCopyResult result = CopySettingsValues(user, from, to);
        QVERIFY(result.copied);
        // A copy in which every value was refused still counts as done: its report starts with
        // "Copied 0 values".
        const QStringList expected = QStringList(QStringLiteral("Copied %1 values of %2 over %3")
                                                     .arg(arrived.size())
                                                     .arg(from, to)) +
                                     refused;
        QCOMPARE(result.report.split(u'\n'), expected);

        QSettings service(to, QSettings::IniFormat);
        // What the file must hold afterwards: the service's own values untouched, plus those that
        // arrived. Comparing the full key lists also catches a refused key that slipped in.
        QVariantMap held = ServiceOwn;
        held.insert(arrived);
        QCOMPARE(service.allKeys(), held.keys());
        for (auto value = held.begin(); value != held.end(); ++value) {
            const QVariant stored = service.value(value.key());
            // The kind is compared before the content, since bytes stored as text could look equal
            // after conversion. Other values are compared as text because an INI file does not
            // keep their types.
            const bool bytes = value->typeId() == QMetaType::QByteArray;
            QCOMPARE(stored.typeId() == QMetaType::QByteArray, bytes);
            if (bytes)
                QCOMPARE(stored.toByteArray(), value->toByteArray());
            else
                QCOMPARE(stored.toString(), value->toString());
        }
    }
};

QTEST_GUILESS_MAIN(tst_SettingsCopy)
#include "tst_SettingsCopy.moc"
