#pragma once

#include <QString>
#include <QStyle>

#include <initializer_list>

class QBoxLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;

// Gives a new element its name where it is made, so the name read in the
// code is the name the element answers to.
template <typename T> T* Named(T* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

QIcon StandardIcon(QStyle::StandardPixmap icon);

// A page of the ribbon: a row of groups, left-aligned.
QWidget* AddRibbonPage(QTabWidget* pager, const char* name, const QString& caption);
// A titled group at the end of a page's row; it lays its content out in a row.
QGroupBox* AddRibbonGroup(QWidget* page, const char* name, const QString& title);
// A large button with its text under its icon, at the end of the group's row.
QToolButton* AddRibbonButton(QGroupBox* group, const char* name, const QString& text,
                             QStyle::StandardPixmap icon);
// The same button, staying pressed until pressed again.
QToolButton* AddRibbonToggle(QGroupBox* group, const char* name, const QString& text,
                             QStyle::StandardPixmap icon, bool pressed);
// A column for small controls at the end of the group's row.
QVBoxLayout* AddRibbonColumn(QGroupBox* group);

void AddWidgets(QBoxLayout* layout, std::initializer_list<QWidget*> widgets);

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text);
QLineEdit* NewEdit(QWidget* parent, const char* name, const QString& text, int width);

// Action buttons start disabled, so that none seems to work before its
// handler is connected; whoever connects a handler enables its button.
void DisableUntilWired(std::initializer_list<QWidget*> actions);
