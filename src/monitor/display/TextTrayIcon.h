#pragma once

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QString>

class Notifications;
class QMenu;
class QSystemTrayIcon;

// A notification-area icon that shows a short text (a value) instead of a
// picture. Where the desktop has no notification area it stays hidden and
// the program goes on without it.
class TextTrayIcon : public QObject {
    Q_OBJECT

public:
    explicit TextTrayIcon(QObject* parent = nullptr);
    ~TextTrayIcon() override;

    QString text() const { return text_; }
    void setText(const QString& text);

    QString hint() const { return hint_; }
    void setHint(const QString& hint);

    // The colour behind the text; the text is black or white, whichever
    // reads better on it.
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    // A value beyond its alarm limit: the text in the warning colour.
    bool isWarning() const { return warning_; }
    void setWarning(bool warning);
    void setMenu(QMenu* menu);

    // The icon is wanted; it shows only where a notification area exists.
    bool isWanted() const { return wanted_; }
    void setWanted(bool wanted);
    // Whether the icon is on screen now.
    bool isShown() const;

    // Shows a balloon for ten seconds, replacing the one still showing; an
    // empty message only takes that one down. Nothing while the icon is not
    // wanted. Where the desktop has no notification area, the notifications
    // given here carry the balloon instead.
    void showBalloon(const QString& title, const QString& message);
    void setFallbackNotifications(Notifications* notifications);

    static constexpr int BalloonTitleLength = 63;
    static constexpr int BalloonMessageLength = 255;

    // The icon's picture: text in bold, as large as fits, in `ink` on a
    // square of the given colour with transparent corners.
    static QPixmap renderText(const QString& text, const QColor& color, const QColor& ink,
                              int size);
    // The ink of the text: black or white, whichever reads better on the
    // colour, or the warning colour.
    QColor ink() const;

Q_SIGNALS:
    void clicked();

private:
    void redraw();

    QSystemTrayIcon* icon_;
    Notifications* fallback_ = nullptr;
    QString text_;
    QString hint_;
    QColor color_ = Qt::black;
    bool wanted_ = false;
    bool warning_ = false;
    // A balloon shown since the last one taken down: it may still be up.
    bool balloonUp_ = false;
};
