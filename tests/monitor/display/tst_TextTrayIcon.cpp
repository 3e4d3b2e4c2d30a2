/*
 * The tray icon is checked both as a picture and as an object that forwards clicks and balloons.
 * Rendering is tested through the static renderText(), which needs no tray, while the forwarding
 * tests reach the inner QSystemTrayIcon with findChild(). What can be shown depends on the
 * desktop, so the tests ask isSystemTrayAvailable() instead of assuming an answer. Where there is
 * no tray, balloons go to a Notifications object, for which RecordedNotifications stands in.
 */
#include "monitor/display/TextTrayIcon.h"
#include "monitor/display/WarningColor.h"
#include "platform/Notifications.h"

#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QtTest>

namespace {

// Keeps the calls as text in the order they came, so one list comparison checks their content,
// order and number.
struct RecordedNotifications : Notifications {
    QStringList calls;
    void show(const QString& title, const QString& message, int timeoutMs) override {
        // Title and message go in with a single arg() call, so a placeholder inside the title is
        // not filled with the message. The timeout then takes the remaining %3.
        calls << QStringLiteral("show %1|%2|%3").arg(title, message).arg(timeoutMs);
    }
    void withdraw() override { calls << QStringLiteral("withdraw"); }
};

} // namespace

class tst_TextTrayIcon : public QObject {
    Q_OBJECT

private slots:
    void showsOnlyWhereATrayExists();
    void textAndHintRoundTrip();
    void pictureFollowsText_data();
    void pictureFollowsText();
    void longTextsStayInside();
    void inkReadsOnTheColourOrWarns_data();
    void inkReadsOnTheColourOrWarns();
    void clickedOnTriggerAndDoubleClick_data();
    void clickedOnTriggerAndDoubleClick();
    void balloonWithoutANotificationArea();
};

void tst_TextTrayIcon::showsOnlyWhereATrayExists() {
    // A new icon is neither wanted nor shown until somebody asks for it.
    TextTrayIcon icon;
    QVERIFY(!icon.isWanted());
    QVERIFY(!icon.isShown());

    icon.setWanted(true);
    QVERIFY(icon.isWanted());
    // Wanting the icon is remembered even where it cannot appear, so isWanted() and isShown() may
    // differ on a desktop without a tray.
    QCOMPARE(icon.isShown(), QSystemTrayIcon::isSystemTrayAvailable());
    // Nothing is checked here beyond the call returning: no fallback has been set, so it has to
    // cope with having nowhere to send the balloon.
    icon.showBalloon(QStringLiteral("Ventaro"), QStringLiteral("Umidità"));

    icon.setWanted(false);
    QVERIFY(!icon.isWanted());
    QVERIFY(!icon.isShown());
}

void tst_TextTrayIcon::textAndHintRoundTrip() {
    // QSystemTrayIcon does not take ownership of its context menu, so the menu is declared first
    // and outlives the icon.
    QMenu menu;
    TextTrayIcon icon;
    icon.setMenu(&menu);
    icon.setColor(QColor(255, 217, 217));
    icon.setText(QStringLiteral("OF"));
    icon.setHint(QStringLiteral("Temperatura Rilevata: 23.5 °C"));

    QCOMPARE(icon.text(), QStringLiteral("OF"));
    QCOMPARE(icon.hint(), QStringLiteral("Temperatura Rilevata: 23.5 °C"));
    QCOMPARE(icon.color(), QColor(255, 217, 217));
    // Works because the inner tray icon is a QObject child of TextTrayIcon; the click test relies
    // on the same thing.
    auto* tray = icon.findChild<QSystemTrayIcon*>();
    QVERIFY(tray);
    QCOMPARE(tray->toolTip(), icon.hint());
    QCOMPARE(tray->contextMenu(), &menu);
}

void tst_TextTrayIcon::pictureFollowsText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("other");

    // These pairs differ by one digit, by the sign, or by letters against a number, and each must
    // give two distinct pictures.
    QTest::newRow("one degree apart") << "25"
                                      << "26";
    QTest::newRow("sign") << "12"
                          << "-12";
    QTest::newRow("off and a value") << "OF"
                                     << "0";
}

void tst_TextTrayIcon::pictureFollowsText() {
    QFETCH(QString, text);
    QFETCH(QString, other);

    const QColor background(204, 232, 255);
    const QImage picture = TextTrayIcon::renderText(text, background, Qt::black, 32).toImage();
    QCOMPARE(picture.size(), QSize(32, 32));
    // The corner is fully transparent while the middle of the second row already has the
    // background colour, so the filled shape reaches almost to the top but leaves its corners
    // open.
    QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(picture.pixelColor(16, 1), background);
    QVERIFY(picture != TextTrayIcon::renderText(other, background, Qt::black, 32).toImage());
}

// A text too wide for the usual size shrinks rather than being cut at the
// edges, so the outermost columns keep the bare background.
void tst_TextTrayIcon::longTextsStayInside() {
    const QColor background(255, 217, 217);
    const QImage picture =
        TextTrayIcon::renderText(QStringLiteral("-100"), background, Qt::black, 32).toImage();
    bool inked = false;
    // Rows near the top and bottom are left out because the corners are transparent there and
    // would not match the background.
    for (int y = 6; y < 26; ++y) {
        QCOMPARE(picture.pixelColor(0, y), background);
        QCOMPARE(picture.pixelColor(31, y), background);
        for (int x = 1; x < 31; ++x) {
            // Without this an empty picture would pass, as its edge columns are bare too.
            inked = inked || picture.pixelColor(x, y) != background;
        }
    }
    QVERIFY(inked);
}

void tst_TextTrayIcon::inkReadsOnTheColourOrWarns_data() {
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<QColor>("ink");
    // Without a warning the ink is black on a pale colour and white on a dark one; a warning
    // replaces that choice.
    QTest::newRow("pale") << QColor(204, 232, 255) << false << QColor(Qt::black);
    QTest::newRow("dark") << QColor(20, 20, 90) << false << QColor(Qt::white);
    QTest::newRow("pale, beyond a limit") << QColor(255, 217, 217) << true << WarningColor();
}

void tst_TextTrayIcon::inkReadsOnTheColourOrWarns() {
    QFETCH(QColor, background);
    QFETCH(bool, warning);
    TextTrayIcon icon;
    icon.setColor(background);
    icon.setWarning(warning);
    QTEST(icon.ink(), "ink");
    // Lifting the warning must bring back an ink chosen for the background, so the warning colour
    // may not stick.
    icon.setWarning(false);
    QVERIFY(icon.ink() != WarningColor());
}

void tst_TextTrayIcon::clickedOnTriggerAndDoubleClick_data() {
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::addColumn<int>("clicks");

    // One activation gives at most one clicked(). Opening the context menu and the middle button
    // are activations too, but must not count as clicks.
    QTest::newRow("click") << QSystemTrayIcon::Trigger << 1;
    QTest::newRow("double click") << QSystemTrayIcon::DoubleClick << 1;
    QTest::newRow("context menu") << QSystemTrayIcon::Context << 0;
    QTest::newRow("middle click") << QSystemTrayIcon::MiddleClick << 0;
}

void tst_TextTrayIcon::clickedOnTriggerAndDoubleClick() {
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    QFETCH(int, clicks);

    TextTrayIcon icon;
    QSignalSpy clicked(&icon, &TextTrayIcon::clicked);
    auto* tray = icon.findChild<QSystemTrayIcon*>();
    QVERIFY(tray);
    // The signal is emitted on the inner icon directly, so the test needs neither a tray nor a
    // mouse.
    Q_EMIT tray->activated(reason);
    QCOMPARE(clicked.count(), clicks);
}

// The offscreen desktop has no notification area: balloons become desktop
// notifications, cut as the balloon would be, and only while the icon is
// wanted.
void tst_TextTrayIcon::balloonWithoutANotificationArea() {
    if (QSystemTrayIcon::isSystemTrayAvailable())
        QSKIP("this desktop has a notification area");
    // Declared before the icon, which is given a pointer to it, so it is still there when the icon
    // is destroyed.
    RecordedNotifications notifications;
    TextTrayIcon icon;
    icon.setFallbackNotifications(&notifications);
    // A balloon sent while the icon is not wanted is dropped, not kept: it does not turn up in the
    // list after setWanted(true).
    icon.showBalloon(QStringLiteral("Allarme"), QStringLiteral("not wanted"));
    QVERIFY(notifications.calls.isEmpty());

    icon.setWanted(true);
    // Readings inside the limits send empty balloons: with nothing up,
    // there is nothing to withdraw.
    icon.showBalloon(QString(), QString());
    QVERIFY(notifications.calls.isEmpty());
    // Each text is one character over its limit: 64 is cut to 63 for the title and 256 to 255 for
    // the message.
    icon.showBalloon(QString(64, QLatin1Char('t')), QString(256, QLatin1Char('m')));
    // The first empty balloon withdraws the one that is up. The second finds nothing up, so the
    // expected list has a single withdraw.
    icon.showBalloon(QString(), QString());
    icon.showBalloon(QString(), QString());
    QCOMPARE(notifications.calls,
             (QStringList{QStringLiteral("show %1|%2|10000")
                              .arg(QString(63, QLatin1Char('t')), QString(255, QLatin1Char('m'))),
                          QStringLiteral("withdraw")}));
}

QTEST_MAIN(tst_TextTrayIcon)
#include "tst_TextTrayIcon.moc"
