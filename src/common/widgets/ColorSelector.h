#pragma once

#include <QColor>
#include <QList>
#include <QToolButton>

class QAction;
class QMenu;

// A button that shows a colour and offers, in its menu, the automatic
// colour, a palette of 40 colours and a way to the full colour dialog.
class ColorSelector : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor automaticColor READ automaticColor WRITE setAutomaticColor)
    Q_PROPERTY(QString automaticText READ automaticText WRITE setAutomaticText)
    Q_PROPERTY(QString moreColorsText READ moreColorsText WRITE setMoreColorsText)

public:
    explicit ColorSelector(QWidget* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);

    // The colour the "automatic" entry stands for.
    QColor automaticColor() const { return automaticColor_; }
    void setAutomaticColor(const QColor& color);

    QString automaticText() const;
    void setAutomaticText(const QString& text);
    QString moreColorsText() const;
    void setMoreColorsText(const QString& text);

    // The palette, row by row, eight colours to a row.
    static QList<QColor> paletteColors();

    QAction* automaticAction() const { return automaticAction_; }
    QAction* moreColorsAction() const { return moreColorsAction_; }

Q_SIGNALS:
    void colorChanged(const QColor& color);
    // The user chose a colour in the menu.
    void colorSelected(const QColor& color);
    // The user asked for the full colour dialog; its owner shows it and
    // passes the answer to setColor.
    void moreColorsRequested();

private:
    void choose(const QColor& color);
    QWidget* newPalette();
    void offerMoreColorsOnlyWhenHeard();

    QMenu* menu_;
    QAction* automaticAction_;
    QAction* moreColorsAction_;
    QColor color_;
    QColor automaticColor_ = Qt::black;
};
