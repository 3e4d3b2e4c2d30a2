// Copying the user's settings over the service's, when it cannot be done.
// The copy that works is proven through the window.

#include "service_manager/SettingsCopy.h"

#include <QtTest>

class tst_SettingsCopy : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;

private Q_SLOTS:
    void nothingIsCopied_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("reason");

        QTest::newRow("no user settings") << "missing.conf"
                                          << "service/Ventaro.conf"
                                          << "missing.conf does not exist";
        QTest::newRow("user settings are a folder") << "folder"
                                                    << "service/Ventaro.conf"
                                                    << "folder does not exist";
        QTest::newRow("service folder is a file") << "user.conf"
                                                  << "blocker/Ventaro.conf"
                                                  << "blocker/Ventaro.conf cannot be opened";
    }

    void nothingIsCopied() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, reason);
        QVERIFY(QDir(scratch_.path()).mkpath(QStringLiteral("folder")));
        QFile user(scratch_.filePath(QStringLiteral("user.conf")));
        QVERIFY(user.open(QIODevice::WriteOnly));
        user.write("[General]\nLingua=1\n");
        user.close();
        QFile blocker(scratch_.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        const SettingsCopyResult result =
            CopySettingsFile(scratch_.filePath(from), scratch_.filePath(to));
        QVERIFY(!result.copied);
        QCOMPARE(result.report,
                 QStringLiteral("Nothing copied: ") + scratch_.path() + u'/' + reason);
    }
};

QTEST_GUILESS_MAIN(tst_SettingsCopy)
#include "tst_SettingsCopy.moc"
