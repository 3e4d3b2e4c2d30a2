/*
 * Checks the decisions about the exit password and the way the password is stored, without any
 * window. One table runs each stored form against typed texts and expects the verdicts on changing
 * the switch, leaving, resetting and storing. The other tests go through a real settings file: a
 * password is written as a hash, and a hash, clear text, empty text or no value at all is read
 * back. They share one file, which is removed before each test.
 */
#include "common/log/DiagnosticLog.h"
#include "common/settings/SettingsStore.h"
#include "monitor/shell/exit/ExitPasswordRules.h"
#include "monitor/shell/exit/StoredExitPassword.h"
#include "platform/PasswordHash.h"

#include "FakeClock.h"

#include <QFile>
#include <QSettings>
#include <QTest>

using ExitPasswordRules::SwitchChange;

namespace {

const QString Password = QStringLiteral("Segreto-42!");

enum class Kind { None, Hashed, Clear };

// Kind::None leaves the switch and returns a default-constructed value, which stands for no stored
// password.
StoredExitPassword Stored(Kind kind) {
    switch (kind) {
    case Kind::Hashed:
        return StoredExitPassword::fromHash(PasswordHash::hash(Password));
    case Kind::Clear:
        return StoredExitPassword::fromClearText(Password);
    case Kind::None:
        break;
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(SwitchChange)

class TestExitPasswordRules : public QObject {
    Q_OBJECT

    FakeClock clock_;
    SettingsStore store_{QStringLiteral("settings/Ventaro.conf")};

private slots:
    void initTestCase() {
        InitLog({QStringLiteral("[1] "), QStringLiteral("fallback.log"), &clock_});
    }
    void init() { QFile::remove(store_.filePath()); }

    void rules_data() {
        QTest::addColumn<Kind>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<SwitchChange>("switchChange");
        QTest::addColumn<bool>("exitWithSwitchOn");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<bool>("storeOnClose");

        // Differs from Password in the case of its first letter only, so the rows using it prove
        // that the comparison is case-sensitive.
        const QString wrong = QStringLiteral("segreto-42!");
        // With no password stored there is nothing to check against, so leaving and resetting are
        // allowed, but the switch cannot be turned and there is nothing to store.
        QTest::newRow("nothing stored, nothing typed")
            << Kind::None << QString() << SwitchChange::NoPassword << true << true << false;
        QTest::newRow("first password typed")
            << Kind::None << Password << SwitchChange::Stands << true << true << true;
        // A hash and clear text must lead to the same verdicts, so both run through the same three
        // rows.
        for (Kind kind : {Kind::Hashed, Kind::Clear}) {
            const char* form = kind == Kind::Hashed ? "hashed" : "clear";
            QTest::addRow("%s, nothing typed", form)
                << kind << QString() << SwitchChange::WrongPassword << false << false << false;
            QTest::addRow("%s, other case typed", form)
                << kind << wrong << SwitchChange::WrongPassword << false << false << false;
            QTest::addRow("%s, password typed", form)
                << kind << Password << SwitchChange::Stands << true << true << true;
        }
    }

    void rules() {
        QFETCH(Kind, stored);
        QFETCH(QString, typed);
        const StoredExitPassword password = Stored(stored);
        QTEST(ExitPasswordRules::JudgeSwitchChange(password, typed), "switchChange");
        QTEST(ExitPasswordRules::ExitAllowed(true, password, typed), "exitWithSwitchOn");
        // With the switch off, leaving is allowed whatever is stored or typed. The answer is the
        // same on every row, so it has no column; the same goes for StoreOnClose() below.
        QVERIFY(ExitPasswordRules::ExitAllowed(false, password, typed));
        QTEST(ExitPasswordRules::ResetAllowed(password, typed), "reset");
        QTEST(ExitPasswordRules::StoreOnClose(true, password, typed), "storeOnClose");
        QVERIFY(!ExitPasswordRules::StoreOnClose(false, password, typed));
    }

    void storedAsHashNeverAsClearText() {
        {
            // The block releases the key before the file is opened again below, so that the checks
            // look at what was written.
            auto key = store_.open();
            QVERIFY(key);
            const StoredExitPassword written = StoredExitPassword::store(*key, Password);
            QVERIFY(written.matches(Password));
        }
        QSettings file(store_.filePath(), QSettings::IniFormat);
        const QVariant value = file.value(QStringLiteral("ExitPassword"));
        // QSettings keeps a byte array apart from a string in an INI file, so the type read back
        // tells a hash from clear text.
        QCOMPARE(value.typeId(), QMetaType::QByteArray);
        QVERIFY(PasswordHash::verify(value.toByteArray(), Password));

        QFile text(store_.filePath());
        QVERIFY(text.open(QIODevice::ReadOnly));
        QVERIFY(!text.readAll().contains(Password.toUtf8()));
    }

    void readsEachStoredForm_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("clearText");

        QTest::newRow("hash") << QVariant(PasswordHash::hash(Password)) << false << false;
        QTest::newRow("clear text of an earlier version") << QVariant(Password) << false << true;
        // An empty string counts as no password at all, so it must not be reported as clear text
        // either.
        QTest::newRow("empty clear text") << QVariant(QString()) << true << false;
    }

    void readsEachStoredForm() {
        QFETCH(QVariant, value);
        {
            // The destructor at the end of this block writes the value out, which has to happen
            // before the store opens the same file.
            QSettings file(store_.filePath(), QSettings::IniFormat);
            file.setValue(QStringLiteral("ExitPassword"), value);
        }
        auto key = store_.open();
        QVERIFY(key);
        const StoredExitPassword read = StoredExitPassword::read(*key);
        QTEST(read.isEmpty(), "empty");
        QTEST(read.isClearText(), "clearText");
        // The empty row has no password to match, so the two checks run only for the hash and the
        // clear text.
        if (!read.isEmpty()) {
            QVERIFY(read.matches(Password));
            QVERIFY(!read.matches(Password.toUpper()));
        }
    }

    void absentValueIsNoPassword() {
        auto key = store_.open();
        QVERIFY(key);
        QVERIFY(StoredExitPassword::read(*key).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestExitPasswordRules)
#include "common/settings/MonitorValues.h"
#include "tst_ExitPasswordRules.moc"
