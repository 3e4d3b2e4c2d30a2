#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include <initializer_list>

// The pieces the alarm dialog's pages are made of, each named and in its
// designed state.

namespace DialogKit {

template <typename T> T* Named(T* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text);
QLineEdit* NewEdit(QWidget* parent, const char* name, const QString& text = {});
QLineEdit* NewMaskedEdit(QWidget* parent, const char* name);
QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& text);
QPushButton* NewButton(QWidget* parent, const char* name, const QString& text);
QComboBox* NewList(QWidget* parent, const char* name, const QStringList& items, int index);
// A selector the user may also type into.
QComboBox* NewEditableSelector(QWidget* parent, const char* name, const QStringList& items);
QStringList Numbers(int first, int last);
// The legend of the placeholders a template may hold.
QLabel* NewLegend(QWidget* parent, const char* name);
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets);
void AddField(QGridLayout* grid, int row, QLabel* label, QWidget* field);

} // namespace DialogKit
