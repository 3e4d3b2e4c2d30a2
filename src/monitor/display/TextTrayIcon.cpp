/*
 * Shows a short text as a notification-area icon, drawn as a rounded coloured square with the text
 * on it, and raises balloons from it. Setters that affect the picture store their value and call
 * redraw() only when it changed. Whether the icon is wanted is kept apart from whether it is
 * visible: a balloon for a wanted icon that is not visible goes to the fallback notifications
 * instead.
 */
#include "TextTrayIcon.h"

#include "WarningColor.h"

#include "platform/Notifications.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QSystemTrayIcon>

namespace {

constexpr int IconSize = 32;

// Black on light backgrounds, white on dark ones; a lightness of exactly one half counts as dark.
QColor textColorOn(const QColor& background) {
    return background.lightnessF() > 0.5 ? Qt::black : Qt::white;
}

// The largest bold font, in whole pixels, in which the text fits the width.
QFont fittingFont(const QString& text, int size) {
    QFont font;
    font.setBold(true);
    // For a size of 32 the search starts at 24 pixels and stops at the first font whose text is at
    // most 30 wide. If none fits, the last one tried, 2 pixels, is used. Only the width is
    // checked.
    for (int pixels = size * 3 / 4; pixels > 1; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(text) <= size - 2) {
            break;
        }
    }
    return font;
}

} // namespace

TextTrayIcon::TextTrayIcon(QObject* parent)
    : QObject(parent)
    , icon_(new QSystemTrayIcon(this)) {
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
                    Q_EMIT clicked();
                }
            });
    // Gives the icon a picture before setWanted() can make it visible.
    redraw();
}

TextTrayIcon::~TextTrayIcon() = default;

void TextTrayIcon::setText(const QString& text) {
    // Readings that round to the same number do not draw the icon again.
    if (text == text_) {
        return;
    }
    text_ = text;
    redraw();
}

void TextTrayIcon::setHint(const QString& hint) {
    hint_ = hint;
    icon_->setToolTip(hint);
}

void TextTrayIcon::setColor(const QColor& color) {
    if (color == color_) {
        return;
    }
    color_ = color;
    redraw();
}

void TextTrayIcon::setWarning(bool warning) {
    if (warning == warning_)
        return;
    warning_ = warning;
    redraw();
}

QColor TextTrayIcon::ink() const {
    // A warning changes only the text's colour; the square keeps its own.
    return warning_ ? WarningColor() : textColorOn(color_);
}

void TextTrayIcon::setMenu(QMenu* menu) {
    icon_->setContextMenu(menu);
}

void TextTrayIcon::setWanted(bool wanted) {
    wanted_ = wanted;
    // The tray is looked for at each call, so if it appears later, the next call with true shows
    // the icon.
    icon_->setVisible(wanted && QSystemTrayIcon::isSystemTrayAvailable());
}

bool TextTrayIcon::isShown() const {
    return icon_->isVisible();
}

void TextTrayIcon::showBalloon(const QString& title, const QString& message) {
    if (!wanted_)
        return;
    const QString shownTitle = title.left(BalloonTitleLength);
    const QString shownMessage = message.left(BalloonMessageLength);
    // An empty balloon comes with every reading inside the limits; taking
    // down what is not up would cost a look-up of the balloon's icon, or a
    // call on the bus, every time.
    const bool takesDown = shownTitle.isEmpty() && shownMessage.isEmpty();
    if (takesDown && !balloonUp_)
        return;
    // Records the last request, not what is on screen: a balloon that timed out still counts as
    // up, so the next empty one goes through once.
    balloonUp_ = !takesDown;
    constexpr int BalloonMs = 10000;
    if (isShown()) {
        // Qt takes down the balloon showing before it shows the next; with an
        // empty text it shows none.
        icon_->showMessage(shownTitle, shownMessage, QSystemTrayIcon::Information, BalloonMs);
        return;
    }
    // Without a fallback, a balloon for an icon that is not visible is dropped.
    if (!fallback_)
        return;
    if (shownMessage.isEmpty())
        fallback_->withdraw();
    else
        fallback_->show(shownTitle, shownMessage, BalloonMs);
}

void TextTrayIcon::setFallbackNotifications(Notifications* notifications) {
    fallback_ = notifications;
}

QPixmap TextTrayIcon::renderText(const QString& text, const QColor& color, const QColor& ink,
                                 int size) {
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined, and the corners outside the rounded square are never
    // painted over.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const QRectF square(0, 0, size, size);
    painter.drawRoundedRect(square, size / 6.0, size / 6.0);
    // The square was drawn without a pen to have no outline; text is drawn with the pen, so it is
    // set only now.
    painter.setPen(ink);
    painter.setFont(fittingFont(text, size));
    painter.drawText(square, Qt::AlignCenter, text);
    return pixmap;
}

void TextTrayIcon::redraw() {
    icon_->setIcon(QIcon(renderText(text_, color_, ink(), IconSize)));
}
