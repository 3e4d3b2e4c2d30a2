/*
 * Small factories from which the dialog's pages make their controls, so that names and start
 * states are set in one place. The widgets belong to the parent passed in. Row and AddField only
 * place widgets that exist already, and the layout Row returns has no owner until the caller adds
 * it to another layout.
 */
#include "AlarmDialogKit.h"

#include "common/widgets/DialogButton.h"

#include <QFontDatabase>

namespace DialogKit {

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text) {
    return Named(new QLabel(text, parent), name);
}

QLineEdit* NewEdit(QWidget* parent, const char* name, const QString& text) {
    return Named(new QLineEdit(text, parent), name);
}

// Only the display is masked: text() still returns what was typed, which is what gets stored.
QLineEdit* NewMaskedEdit(QWidget* parent, const char* name) {
    QLineEdit* edit = NewEdit(parent, name);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& text) {
    return Named(new QCheckBox(text, parent), name);
}

// Only "Salva Impostazioni" is the dialog's default.
QPushButton* NewButton(QWidget* parent, const char* name, const QString& text) {
    return NewDialogButton(parent, QString::fromLatin1(name), text);
}

QComboBox* NewList(QWidget* parent, const char* name, const QStringList& items, int index) {
    auto* list = Named(new QComboBox(parent), name);
    list->addItems(items);
    // Set after the items: on an empty list the index would be ignored and the first item added
    // would become current.
    list->setCurrentIndex(index);
    return list;
}

// A selector the user may also type into. What is typed is a value, never a
// new item, and no completion runs ahead of the typing.
QComboBox* NewEditableSelector(QWidget* parent, const char* name, const QStringList& items) {
    auto* selector = Named(new QComboBox(parent), name);
    selector->setEditable(true);
    selector->setInsertPolicy(QComboBox::NoInsert);
    // The completer belongs to the line edit that setEditable creates, so it can only be taken
    // away after that call.
    selector->setCompleter(nullptr);
    selector->addItems(items);
    return selector;
}

// Both ends are included: 0 and 59 give sixty texts, "0" to "59", without leading zeros. A first
// above last gives an empty list.
QStringList Numbers(int first, int last) {
    QStringList numbers;
    for (int n = first; n <= last; ++n)
        numbers.append(QString::number(n));
    return numbers;
}

QLabel* NewLegend(QWidget* parent, const char* name) {
    QLabel* legend = NewLabel(parent, name,
                              QStringLiteral("$temp$ = Temperatura\n"
                                             "$RH$   = Umidità Relativa\n"
                                             "$data$ = Data e Ora Allarme"));
    // The legend is aligned in columns.
    legend->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return legend;
}

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    // The stretch takes the spare width, which keeps the widgets together at the left.
    row->addStretch(1);
    return row;
}

void AddField(QGridLayout* grid, int row, QLabel* label, QWidget* field) {
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
}

} // namespace DialogKit
