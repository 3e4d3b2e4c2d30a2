/*
 * Makes the notification-area menu and the two icons that share it. The menu is built first,
 * because each icon is given its pointer, so a change to one of its actions concerns both icons at
 * once. The window is the menu's parent, and the menu owns its actions.
 */
#include "MainWidgets.h"
#include "RibbonKit.h"
#include "WindowAreas.h"
#include "monitor/display/TextTrayIcon.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

namespace {

TextTrayIcon* newTrayIcon(QObject* owner, const char* name, const QString& hint,
                          const QColor& background, QMenu* menu) {
    auto* icon = Named(new TextTrayIcon(owner), name);
    // No reading yet.
    icon->setText(QStringLiteral("OF"));
    icon->setHint(hint);
    icon->setColor(background);
    icon->setMenu(menu);
    return icon;
}

// QMenu makes the action as its own child, so the returned pointer is for use and not for
// deleting.
QAction* addMenuAction(QMenu* menu, const char* name, const QString& text) {
    return Named(menu->addAction(text), name);
}

} // namespace

void BuildTray(QMainWindow* form, MainWidgets& w) {
    w.AdvPopupMenu1 = Named(new QMenu(form), "AdvPopupMenu1");
    w.MostraFinestra1 =
        addMenuAction(w.AdvPopupMenu1, "MostraFinestra1", QStringLiteral("Mostra Finestra"));
    w.NascondiFinestra1 =
        addMenuAction(w.AdvPopupMenu1, "NascondiFinestra1", QStringLiteral("Nascondi Finestra"));
    w.AdvPopupMenu1->addSeparator();
    w.Esci1 = addMenuAction(w.AdvPopupMenu1, "Esci1", QStringLiteral("Esci"));
    // The window starts shown unless the start-up decides otherwise.
    w.MostraFinestra1->setEnabled(false);

    // The background tells the icons apart even while both show the same text: pale red for
    // temperature, pale blue for humidity.
    w.TextTrayTemp = newTrayIcon(form, "TextTrayTemp", QStringLiteral("Temperatura Rilevata"),
                                 QColor(255, 217, 217), w.AdvPopupMenu1);
    w.TextTrayRH = newTrayIcon(form, "TextTrayRH", QStringLiteral("Umidità Rilevata"),
                               QColor(204, 232, 255), w.AdvPopupMenu1);
}
