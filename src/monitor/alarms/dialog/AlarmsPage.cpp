#include "AlarmsPage.h"

#include "AlarmDialogKit.h"
#include "AlarmSettingValues.h"
#include "common/settings/MonitorValues.h"
#include "monitor/alarms/AlarmToggleGroup.h"

#include <QStyle>
#include <QVBoxLayout>

using namespace DialogKit;

namespace {

// Item 1 of the schedule kind is "alle"; any other stored number is "ogni".
constexpr int FixedHourKind = 1;

void BuildIntervalRow(QWidget* page, AlarmsPageWidgets& w, QVBoxLayout* layout) {
    w.Label1 = NewLabel(page, "Label1", QStringLiteral("Intervallo minimo tra ogni invio "));
    w.IntervalloAllarme = NewEdit(page, "IntervalloAllarme");
    w.IntervalloAllarme->setToolTip(
        QStringLiteral("Tempo minimo tra due invii degli allarmi, in secondi"));
    w.Label2 = NewLabel(page, "Label2", QStringLiteral("(secondi)"));
    layout->addLayout(Row({w.Label1, w.IntervalloAllarme, w.Label2}));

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
    new QHBoxLayout(group);
    return group;
}

void AddToGroup(QGroupBox* group, QLabel* label, QLineEdit* edit) {
    group->layout()->addWidget(label);
    group->layout()->addWidget(edit);
}

void BuildLimitGroups(QWidget* page, AlarmsPageWidgets& w, QVBoxLayout* layout) {
    // The caption names the unit; the dialog writes it at creation.
    QGroupBox* temperature = w.GroupBox1 = NewLimitGroup(page, "GroupBox1", QString());
    w.Label6 = NewLabel(temperature, "Label6", QStringLiteral("Minimo"));
    w.LimiteTempMin = NewEdit(temperature, "LimiteTempMin", QStringLiteral("10"));
    AddToGroup(temperature, w.Label6, w.LimiteTempMin);
    w.Label7 = NewLabel(temperature, "Label7", QStringLiteral("Massimo"));
    w.LimiteTempMax = NewEdit(temperature, "LimiteTempMax", QStringLiteral("35"));
    AddToGroup(temperature, w.Label7, w.LimiteTempMax);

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
    w.AdvOfSel_htipo_emailok = NewList(page, "AdvOfSel_htipo_emailok",
                                       {QStringLiteral("ogni"), QStringLiteral("alle")}, 0);
    w.AdvOfSel_h_emailok = NewEditableSelector(page, "AdvOfSel_h_emailok", Numbers(1, 24));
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
    w.EditTempStartApp = NewEdit(page, "EditTempStartApp", QStringLiteral("50"));
    w.Label12 = NewLabel(page, "Label12", QStringLiteral("°C"));
    layout->addLayout(Row({w.ChkStartProgr, w.EditTempStartApp, w.Label12}));

    w.EditStartProgr = NewEdit(page, "EditStartProgr");
    w.EditStartProgr->setToolTip(
        QStringLiteral("Percorso completo del programma, seguito dagli eventuali parametri"));
    w.BtnStartProgr = Named(new QToolButton(page), "BtnStartProgr");
    w.BtnStartProgr->setIcon(page->style()->standardIcon(QStyle::SP_MediaPlay));
    w.BtnStartProgr->setToolTip(QStringLiteral("Avvia ora il programma, come prova"));
    auto* program = new QHBoxLayout;
    program->addWidget(w.EditStartProgr, 1);
    program->addWidget(w.BtnStartProgr);
    layout->addLayout(program);

    w.chkPopUp = NewCheckBox(page, "chkPopUp", QStringLiteral("Allarme pop-up"));
    w.chkPopUp->setChecked(true);
    w.chkSMS = NewCheckBox(page, "chkSMS", QStringLiteral("Allarme SMS"));
    layout->addLayout(Row({w.chkPopUp, w.chkSMS}));
}

void WriteSwitches(SettingsStore::Key& key, const AlarmsPageWidgets& w) {
    key.writeBool(MonitorValues::Popup, w.chkPopUp->isChecked());
    key.writeBool(MonitorValues::AllarmeSms, w.chkSMS->isChecked());
    key.writeBool(MonitorValues::AllarmeEmail, w.CheckAllarme->isChecked());
    key.writeBool(MonitorValues::AllarmeEmailOk, w.ChkEmailOK->isChecked());
    key.writeBool(MonitorValues::SpegniPc, w.ChkShutDown->isChecked());
    key.writeText(MonitorValues::Intervallo, w.IntervalloAllarme->text());
    key.writeBool(MonitorValues::StartProg, w.ChkStartProgr->isChecked());
    key.writeText(MonitorValues::Programma, w.EditStartProgr->text());
    key.writeBool(MonitorValues::EmailFunzionamRegolare, w.chkEmailFunzionamRegolare->isChecked());
    key.writeInt(MonitorValues::TipoEmailOk, w.AdvOfSel_htipo_emailok->currentIndex());
    key.writeText(MonitorValues::IntervalloEmailOk, w.AdvOfSel_h_emailok->currentText());
}

void WriteLimits(SettingsStore::Key& key, const AlarmsPageWidgets& w) {
    key.writeText(MonitorValues::Tmin, w.LimiteTempMin->text());
    key.writeText(MonitorValues::Tmax, w.LimiteTempMax->text());
    key.writeText(MonitorValues::RHmin, w.LimiteRHMin->text());
    key.writeText(MonitorValues::RHmax, w.LimiteRHMax->text());
    key.writeText(MonitorValues::TmaxShutdown, w.EditTempShutdown->text());
    key.writeText(MonitorValues::TmaxProgr, w.EditTempStartApp->text());
}

void ReadScheduleKind(SettingsStore::Key& key, QComboBox* kind) {
    if (const auto value = key.readInt(MonitorValues::TipoEmailOk))
        kind->setCurrentIndex(*value == FixedHourKind ? FixedHourKind : 0);
}

// The hours are a value typed or chosen: one of the items when it is one.
void ReadScheduleHours(SettingsStore::Key& key, QComboBox* hours) {
    const auto value = key.readText(MonitorValues::IntervalloEmailOk);
    if (!value || hours->currentText() == *value)
        return;
    const int item = hours->findText(*value);
    if (item >= 0)
        hours->setCurrentIndex(item);
    else
        hours->setEditText(*value);
}

void ReadSwitches(SettingsStore::Key& key, const AlarmsPageWidgets& w) {
    ReadBool(key, MonitorValues::AllarmeSms, w.chkSMS);
    ReadBool(key, MonitorValues::AllarmeEmail, w.CheckAllarme);
    ReadBool(key, MonitorValues::AllarmeEmailOk, w.ChkEmailOK);
    ReadBool(key, MonitorValues::SpegniPc, w.ChkShutDown);
    ReadText(key, MonitorValues::Intervallo, w.IntervalloAllarme);
    ReadBool(key, MonitorValues::StartProg, w.ChkStartProgr);
    ReadText(key, MonitorValues::Programma, w.EditStartProgr);
    ReadBool(key, MonitorValues::EmailFunzionamRegolare, w.chkEmailFunzionamRegolare);
    ReadScheduleKind(key, w.AdvOfSel_htipo_emailok);
    ReadScheduleHours(key, w.AdvOfSel_h_emailok);
}

void ReadLimits(SettingsStore::Key& key, const AlarmsPageWidgets& w) {
    ReadText(key, MonitorValues::Tmin, w.LimiteTempMin);
    ReadText(key, MonitorValues::Tmax, w.LimiteTempMax);
    ReadText(key, MonitorValues::RHmin, w.LimiteRHMin);
    ReadText(key, MonitorValues::RHmax, w.LimiteRHMax);
    ReadText(key, MonitorValues::TmaxShutdown, w.EditTempShutdown);
    ReadText(key, MonitorValues::TmaxProgr, w.EditTempStartApp);
}

} // namespace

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
    layout->addStretch(1);
}

bool AlarmsPage::readSettings(SettingsStore::Key& key) const {
    const auto popup = key.readBool(MonitorValues::Popup);
    if (popup)
        w_.chkPopUp->setChecked(*popup);
    ReadSwitches(key, w_);
    ReadLimits(key, w_);
    return popup.has_value();
}

void AlarmsPage::writeSettings(SettingsStore::Key& key) const {
    WriteSwitches(key, w_);
    WriteLimits(key, w_);
}
