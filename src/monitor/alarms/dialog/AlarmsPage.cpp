/*
 * Builds the page of alarm conditions and actions, and tells a settings group how each stored
 * control is read and written. The constructor runs the build functions from top to bottom; each
 * fills its own members of w_ and adds its rows to the same layout. declareSettings works from
 * those pointers afterwards. Most controls use the shared declare functions, while the regular
 * e-mail's kind and hours have their own here, since a list index and an editable selector need
 * extra care when read.
 */
#include "AlarmsPage.h"

#include "AlarmDialogKit.h"
#include "AlarmSettingValues.h"
#include "common/settings/MonitorValues.h"
#include "common/widgets/ControlValues.h"

#include <QStyle>
#include <QVBoxLayout>

using namespace DialogKit;

namespace {

// Item 1 of the schedule kind is "alle"; any other stored number is "ogni".
constexpr int FixedHourKind = 1;

// Offers the interval twice, as a number of seconds and as hours, minutes and seconds. Nothing
// here links the two, and only IntervalloAllarme is declared as a setting, so whoever changes the
// selectors must carry the result into that field for it to be kept.
void BuildIntervalRow(QWidget* page, AlarmsPageWidgets& w, QVBoxLayout* layout) {
    w.Label1 = NewLabel(page, "Label1", QStringLiteral("Intervallo minimo tra ogni invio "));
    w.IntervalloAllarme = NewEdit(page, "IntervalloAllarme");
    w.IntervalloAllarme->setToolTip(
        QStringLiteral("Tempo minimo tra due invii degli allarmi, in secondi"));
    w.Label2 = NewLabel(page, "Label2", QStringLiteral("(secondi)"));
    layout->addLayout(Row({w.Label1, w.IntervalloAllarme, w.Label2}));

    // One list serves all three selectors. The hours end at 59 as well, but the selectors are
    // editable, so a larger number can be typed.
    const QStringList sixty = Numbers(0, 59);
    w.AdvOfSel_h = NewEditableSelector(page, "AdvOfSel_h", sixty);
    w.Label3 = NewLabel(page, "Label3", QStringLiteral("ore"));
    w.AdvOfSel_m = NewEditableSelector(page, "AdvOfSel_m", sixty);
    w.Label4 = NewLabel(page, "Label4", QStringLiteral("minuti"));
    w.AdvOfSel_s = NewEditableSelector(page, "AdvOfSel_s", sixty);
    w.Label5 = NewLabel(page, "Label5", QStringLiteral("secondi"));
    w.LabelIntervallo =
        NewLabel(page, "LabelIntervallo", QStringLiteral("tempo in ore, min e sec"));
    layout->addLayout(Row({w.AdvOfSel_h, w.Label3, w.AdvOfSel_m, w.Label4, w.AdvOfSel_s, w.Label5,
                           w.LabelIntervallo}));
}

// A group of a minimum and a maximum field, each after its label.
QGroupBox* NewLimitGroup(QWidget* page, const char* name, const QString& caption) {
    auto* group = Named(new QGroupBox(caption, page), name);
    // The layout installs itself on the group box, which then owns it; AddToGroup finds it again
    // through layout().
    new QHBoxLayout(group);
    return group;
}

// Works only on a group made by NewLimitGroup, because a box without a layout would give a null
// pointer here.
void AddToGroup(QGroupBox* group, QLabel* label, QLineEdit* edit) {
    group->layout()->addWidget(label);
    group->layout()->addWidget(edit);
}

// The start texts already satisfy the ordering rules: 10 is below 35, 0 is below 100, and the
// shutdown temperature set further down starts at 50, above the upper limit. New start values
// should keep to this, since the rules act on a field only when it is left or changed.
void BuildLimitGroups(QWidget* page, AlarmsPageWidgets& w, QVBoxLayout* layout) {
    // The caption names the unit; the dialog writes it at creation.
    QGroupBox* temperature = w.GroupBox1 = NewLimitGroup(page, "GroupBox1", QString());
    // Labels and fields are children of the group box, not of the page, so disabling or hiding the
    // box takes them along.
    w.Label6 = NewLabel(temperature, "Label6", QStringLiteral("Minimo"));
    w.LimiteTempMin = NewEdit(temperature, "LimiteTempMin", QStringLiteral("10"));
    AddToGroup(temperature, w.Label6, w.LimiteTempMin);
    w.Label7 = NewLabel(temperature, "Label7", QStringLiteral("Massimo"));
    w.LimiteTempMax = NewEdit(temperature, "LimiteTempMax", QStringLiteral("35"));
    AddToGroup(temperature, w.Label7, w.LimiteTempMax);

    // Humidity is a percentage whatever the temperature unit, so this caption can be given in full
    // at once.
    QGroupBox* humidity = w.GroupBox2 =
        NewLimitGroup(page, "GroupBox2", QStringLiteral("  Limite di Umidità tollerato (%)  "));
    w.Label8 = NewLabel(humidity, "Label8", QStringLiteral("Minimo"));
    w.LimiteRHMin = NewEdit(humidity, "LimiteRHMin", QStringLiteral("0"));
    AddToGroup(humidity, w.Label8, w.LimiteRHMin);
    w.Label9 = NewLabel(humidity, "Label9", QStringLiteral("Massimo"));
    w.LimiteRHMax = NewEdit(humidity, "LimiteRHMax", QStringLiteral("100"));
    AddToGroup(humidity, w.Label9, w.LimiteRHMax);

    auto* groups = new QHBoxLayout;
    groups->addWidget(temperature);
    groups->addWidget(humidity);
    layout->addLayout(groups);
}

void BuildRegularEmailRow(QWidget* page, AlarmsPageWidgets& w, QVBoxLayout* layout) {
    w.chkEmailFunzionamRegolare =
        NewCheckBox(page, "chkEmailFunzionamRegolare",
                    QStringLiteral("Invia email anche in assenza di allarme"));
    // The position of an item is the number that gets stored, so "ogni" must stay at 0 and "alle"
    // at 1; swapping them would turn around the meaning of settings already saved.
    w.AdvOfSel_htipo_emailok = NewList(page, "AdvOfSel_htipo_emailok",
                                       {QStringLiteral("ogni"), QStringLiteral("alle")}, 0);
    // Editable because a fixed hour may be typed with a colon, such as "8:30", which no item
    // offers.
    w.AdvOfSel_h_emailok = NewEditableSelector(page, "AdvOfSel_h_emailok", Numbers(1, 24));
    // The items start at 1, so the number n sits at index n - 1: index 23 is "24", which together
    // with "ogni" means once every 24 hours.
    w.AdvOfSel_h_emailok->setCurrentIndex(23);
    w.Label23 = NewLabel(page, "Label23", QStringLiteral("ore"));
    layout->addLayout(Row(
        {w.chkEmailFunzionamRegolare, w.AdvOfSel_htipo_emailok, w.AdvOfSel_h_emailok, w.Label23}));
}

void BuildActionRows(QWidget* page, AlarmsPageWidgets& w, QVBoxLayout* layout) {
    w.ChkEmailOK =
        NewCheckBox(page, "ChkEmailOK", QStringLiteral("Invia email al rientro nei parametri"));
    layout->addWidget(w.ChkEmailOK);

    w.ChkShutDown = NewCheckBox(page, "ChkShutDown", QStringLiteral("Spegni il computer"));
    w.Label10 = NewLabel(page, "Label10", QStringLiteral("a"));
    w.EditTempShutdown = NewEdit(page, "EditTempShutdown", QStringLiteral("50"));
    w.Label11 = NewLabel(page, "Label11", QStringLiteral("°C"));
    layout->addLayout(Row({w.ChkShutDown, w.Label10, w.EditTempShutdown, w.Label11}));

    w.ChkStartProgr = NewCheckBox(
        page, "ChkStartProgr", QStringLiteral("Avvia il seguente programma al raggiungimento di:"));
    // This temperature has no ordering partner, so it may lie below the upper limit or above the
    // shutdown temperature.
    w.EditTempStartApp = NewEdit(page, "EditTempStartApp", QStringLiteral("50"));
    w.Label12 = NewLabel(page, "Label12", QStringLiteral("°C"));
    layout->addLayout(Row({w.ChkStartProgr, w.EditTempStartApp, w.Label12}));

    // Path and parameters share one field and are stored as one text.
    w.EditStartProgr = NewEdit(page, "EditStartProgr");
    w.EditStartProgr->setToolTip(
        QStringLiteral("Percorso completo del programma, seguito dagli eventuali parametri"));
    w.BtnStartProgr = Named(new QToolButton(page), "BtnStartProgr");
    w.BtnStartProgr->setIcon(page->style()->standardIcon(QStyle::SP_MediaPlay));
    w.BtnStartProgr->setToolTip(QStringLiteral("Avvia ora il programma, come prova"));
    auto* program = new QHBoxLayout;
    // The factor 1 gives the field all the spare width, as a path can be long, and leaves the
    // button at its natural size.
    program->addWidget(w.EditStartProgr, 1);
    program->addWidget(w.BtnStartProgr);
    layout->addLayout(program);

    w.chkPopUp = NewCheckBox(page, "chkPopUp", QStringLiteral("Allarme pop-up"));
    // The other check boxes of this page start unchecked; pop-ups are the one alarm that is on by
    // default.
    w.chkPopUp->setChecked(true);
    w.chkSMS = NewCheckBox(page, "chkSMS", QStringLiteral("Allarme SMS"));
    layout->addLayout(Row({w.chkPopUp, w.chkSMS}));

    w.ChkSensoreSilenzioso = NewCheckBox(page, "ChkSensoreSilenzioso",
                                         QStringLiteral("Allarme se il sensore non trasmette"));
    layout->addWidget(w.ChkSensoreSilenzioso);
}

void DeclareScheduleKind(SettingsGroup& group, QComboBox* kind) {
    group.declare(
        MonitorValues::TipoEmailOk,
        [kind](SettingsStore::Key& key, const QString& name) {
            // Passing a stored 7 on unchanged would leave the list with nothing selected, and the
            // next write would store -1. Here it becomes 0, "ogni", while a missing value leaves
            // the selection alone.
            if (const auto value = key.readInt(name))
                kind->setCurrentIndex(*value == FixedHourKind ? FixedHourKind : 0);
        },
        [kind](SettingsStore::Key& key, const QString& name) {
            key.writeInt(name, kind->currentIndex());
        });
}

// The hours are a value typed or chosen: one of the items when it is one.
void DeclareScheduleHours(SettingsGroup& group, QComboBox* hours) {
    group.declare(
        MonitorValues::IntervalloEmailOk,
        [hours](SettingsStore::Key& key, const QString& name) {
            const auto value = key.readText(name);
            // Leaves the selector untouched when it already shows the stored text, so no change
            // action runs for nothing.
            if (!value || hours->currentText() == *value)
                return;
            // The search wants the whole text: "8" is found at index 7, while "08" or "8:30" is
            // not found and goes in as typed text.
            const int item = hours->findText(*value);
            // Choosing the item keeps index and text in agreement. Setting the text alone would
            // show "8" while the current item was still "24".
            if (item >= 0)
                hours->setCurrentIndex(item);
            else
                hours->setEditText(*value);
        },
        [hours](SettingsStore::Key& key, const QString& name) {
            // currentText is what the field shows, so a typed value that is no item is stored too.
            key.writeText(name, hours->currentText());
        });
}

} // namespace

// The page's own object name is set here, since the builder names only the pager and the button.
// The order of the build calls is the order of the rows on the page.
AlarmsPage::AlarmsPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("AdvOfficePage1"));
    auto* layout = new QVBoxLayout(this);
    w_.CheckAllarme = NewCheckBox(this, "CheckAllarme", QStringLiteral("Abilita Allarme email"));
    layout->addWidget(w_.CheckAllarme);
    BuildIntervalRow(this, w_, layout);
    BuildLimitGroups(this, w_, layout);
    BuildRegularEmailRow(this, w_, layout);
    BuildActionRows(this, w_, layout);
    // Takes up the height left over, so the rows stay together at the top when the dialog grows.
    layout->addStretch(1);
}

// The order of these declarations does not decide when a value is read or written;
// AlarmSettingsGroup keeps the orders. What matters is that each value in its lists is declared by
// one of the pages. A new stored control needs a line here, and its value a place in the read
// order.
void AlarmsPage::declareSettings(SettingsGroup& group) const {
    DeclarePressed(group, MonitorValues::Popup, w_.chkPopUp);
    DeclarePressed(group, MonitorValues::AllarmeSms, w_.chkSMS);
    DeclarePressed(group, MonitorValues::AllarmeEmail, w_.CheckAllarme);
    DeclarePressed(group, MonitorValues::AllarmeEmailOk, w_.ChkEmailOK);
    DeclarePressed(group, MonitorValues::SpegniPc, w_.ChkShutDown);
    DeclareField(group, MonitorValues::Intervallo, w_.IntervalloAllarme);
    DeclarePressed(group, MonitorValues::StartProg, w_.ChkStartProgr);
    DeclareField(group, MonitorValues::Programma, w_.EditStartProgr);
    DeclarePressed(group, MonitorValues::EmailFunzionamRegolare, w_.chkEmailFunzionamRegolare);
    // The hours mean a period or a time of day depending on this kind, which is why the read order
    // puts the kind first.
    DeclareScheduleKind(group, w_.AdvOfSel_htipo_emailok);
    DeclareScheduleHours(group, w_.AdvOfSel_h_emailok);
    DeclareField(group, MonitorValues::Tmin, w_.LimiteTempMin);
    DeclareField(group, MonitorValues::Tmax, w_.LimiteTempMax);
    DeclareField(group, MonitorValues::RHmin, w_.LimiteRHMin);
    DeclareField(group, MonitorValues::RHmax, w_.LimiteRHMax);
    DeclareField(group, MonitorValues::TmaxShutdown, w_.EditTempShutdown);
    DeclareField(group, MonitorValues::TmaxProgr, w_.EditTempStartApp);
    DeclarePressed(group, MonitorValues::SilentSensorAlarm, w_.ChkSensoreSilenzioso);
}
