/*
 * Builds the button's drop-down menu and keeps the shown colour and its icon in step. The
 * automatic entry and the palette buttons both go through choose(), which sets the colour and then
 * reports the user's choice. setColor() on its own serves program changes and signals colorChanged
 * but not colorSelected. The entry for more colours changes nothing itself: it passes the request
 * on by signal.
 */
#include "ColorSelector.h"

#include <QAction>
#include <QGridLayout>
#include <QMenu>
#include <QMetaMethod>
#include <QPainter>
#include <QPixmap>
#include <QWidgetAction>

namespace {

constexpr int PaletteColumns = 8;
constexpr int SwatchSize = 16;

QIcon swatch(const QColor& color, int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::darkGray);
    painter.setBrush(color);
    // The outline pen reaches one pixel beyond the given width and height, so a 16 pixel picture
    // needs a rectangle of 15.
    painter.drawRect(0, 0, size - 1, size - 1);
    return QIcon(picture);
}

} // namespace

ColorSelector::ColorSelector(QWidget* parent)
    : QToolButton(parent)
    , menu_(new QMenu(this))
    , automaticAction_(menu_->addAction(QStringLiteral("Automatico")))
    , moreColorsAction_(nullptr) {
    menu_->addSeparator();
    auto* palette = new QWidgetAction(menu_);
    // The action takes ownership of the palette widget.
    palette->setDefaultWidget(newPalette());
    menu_->addAction(palette);
    menu_->addSeparator();
    moreColorsAction_ = menu_->addAction(QStringLiteral("Altri Colori..."));

    // The colour is read when the entry is triggered, so a later setAutomaticColor() counts
    // without a new connection.
    connect(automaticAction_, &QAction::triggered, this, [this] { choose(automaticColor_); });
    connect(moreColorsAction_, &QAction::triggered, this, &ColorSelector::moreColorsRequested);
    // Checked each time the menu opens, since listeners may come and go after construction.
    connect(menu_, &QMenu::aboutToShow, this, &ColorSelector::offerMoreColorsOnlyWhenHeard);

    setMenu(menu_);
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // color_ is still invalid here and so differs from the automatic colour; without that,
    // setColor() would return early and leave the button with no icon.
    setColor(automaticColor_);
}

void ColorSelector::setColor(const QColor& color) {
    // Setting the same colour again stays silent, which also ends loops between objects that set
    // each other's colour.
    if (color == color_) {
        return;
    }
    color_ = color;
    setIcon(swatch(color_, SwatchSize));
    Q_EMIT colorChanged(color_);
}

void ColorSelector::setAutomaticColor(const QColor& color) {
    // The colour shown by the button stays as it is, even if it came from the automatic entry.
    automaticColor_ = color;
    automaticAction_->setIcon(swatch(color, SwatchSize));
}

QString ColorSelector::automaticText() const {
    return automaticAction_->text();
}

void ColorSelector::setAutomaticText(const QString& text) {
    automaticAction_->setText(text);
}

QString ColorSelector::moreColorsText() const {
    return moreColorsAction_->text();
}

void ColorSelector::setMoreColorsText(const QString& text) {
    moreColorsAction_->setText(text);
}

QList<QColor> ColorSelector::paletteColors() {
    static constexpr QRgb Palette[] = {
        0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333399, 0x333333,
        0x800000, 0xFF6600, 0x808000, 0x008000, 0x008080, 0x0000FF, 0x666699, 0x808080,
        0xFF0000, 0xFF9900, 0x99CC00, 0x339966, 0x33CCCC, 0x3366FF, 0x800080, 0x969696,
        0xFF00FF, 0xFFCC00, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x00CCFF, 0x993366, 0xC0C0C0,
        0xFF99CC, 0xFFCC99, 0xFFFF99, 0xCCFFCC, 0xCCFFFF, 0x99CCFF, 0xCC99FF, 0xFFFFFF,
    };
    QList<QColor> colors;
    for (QRgb rgb : Palette) {
        // fromRgb() ignores the alpha byte, which is zero in these numbers, and makes the colour
        // opaque.
        colors.append(QColor::fromRgb(rgb));
    }
    return colors;
}

// colorSelected follows every choice, even of the colour already shown, while colorChanged is sent
// only for a different one.
void ColorSelector::choose(const QColor& color) {
    setColor(color);
    Q_EMIT colorSelected(color);
}

QWidget* ColorSelector::newPalette() {
    auto* palette = new QWidget(menu_);
    palette->setObjectName(QStringLiteral("palette"));
    auto* grid = new QGridLayout(palette);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setSpacing(2);
    const QList<QColor> colors = paletteColors();
    for (int i = 0; i < colors.size(); ++i) {
        const QColor color = colors[i];
        auto* button = new QToolButton(palette);
        button->setAutoRaise(true);
        button->setIcon(swatch(color, SwatchSize - 2));
        button->setToolTip(color.name(QColor::HexRgb).toUpper());
        connect(button, &QToolButton::clicked, this, [this, color] {
            // A click on a widget inside a menu does not close the menu as a plain entry does.
            menu_->close();
            choose(color);
        });
        // Fills row by row: with 8 columns, index 10 lands in row 1, column 2.
        grid->addWidget(button, i / PaletteColumns, i % PaletteColumns);
    }
    return palette;
}

// The dialog belongs to the selector's owner; until one listens, the entry
// would promise something that cannot happen.
void ColorSelector::offerMoreColorsOnlyWhenHeard() {
    moreColorsAction_->setEnabled(
        isSignalConnected(QMetaMethod::fromSignal(&ColorSelector::moreColorsRequested)));
}
