/*
 * Builds a push button owned by its parent, with auto-default turned off because QPushButton turns
 * it on inside a QDialog.
 */
#include "DialogButton.h"

#include <QPushButton>

QPushButton* NewDialogButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}
