#include "common/widgets/WidgetPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class tst_WidgetPrompts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultSuffixOfTheFirstPattern_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("text") << QStringLiteral("File di Testo (.txt) (*.txt)") << "txt";
        QTest::newRow("bitmap") << QStringLiteral("File immagine (.bmp) (*.bmp)") << "bmp";
        QTest::newRow("two patterns") << QStringLiteral("Log (*.log *.txt)") << "log";
        QTest::newRow("none") << QStringLiteral("Tutti i file (*)") << QString();
    }

    void defaultSuffixOfTheFirstPattern() {
        QFETCH(QString, filter);
        QFETCH(QString, suffix);
        QCOMPARE(DefaultSuffix(filter), suffix);
    }

    // A name typed without its extension comes back with it: the dialog's
    // own question about replacing a file is about that file.
    void aNameTypedWithoutItsExtensionGetsIt() {
        QTemporaryDir dir;
        QString suffix;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            suffix = dialog->defaultSuffix();
            dialog->selectFile(dir.filePath(QStringLiteral("log")));
            static_cast<QDialog*>(dialog)->accept();
        });
        WidgetPrompts prompts;
        const QString chosen = prompts.saveFileName(QStringLiteral("Salva con nome"), dir.path(),
                                                    QStringLiteral("File di Testo (*.txt)"));
        QCOMPARE(suffix, QStringLiteral("txt"));
        QCOMPARE(chosen, dir.filePath(QStringLiteral("log.txt")));
    }
};

QTEST_MAIN(tst_WidgetPrompts)
#include "tst_WidgetPrompts.moc"
