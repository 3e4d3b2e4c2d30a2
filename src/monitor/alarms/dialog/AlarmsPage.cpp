#include "AlarmsPage.h"

#include "AlarmDialogKit.h"
#include "AlarmSettingValues.h"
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
    key.writeBool(AlarmKeys::Popup, w.chkPopUp->isChecked());
    key.writeBool(QStringLiteral("Allarme_sms"), w.chkSMS->isChecked());
    key.writeBool(QStringLiteral("Allarme_email"), w.CheckAllarme->isChecked());
    key.writeBool(QStringLiteral("Allarme_email_OK"), w.ChkEmailOK->isChecked());
    key.writeBool(QStringLiteral("Spegni_PC"), w.ChkShutDown->isChecked());
    key.writeText(QStringLiteral("intervallo"), w.IntervalloAllarme->text());
    key.writeBool(QStringLiteral("Start_prog"), w.ChkStartProgr->isChecked());
    key.writeText(QStringLiteral("programma"), w.EditStartProgr->text());
    key.writeBool(QStringLiteral("EmailFunzionamRegolare"),
                  w.chkEmailFunzionamRegolare->isChecked());
    key.writeInt(QStringLiteral("tipo_emailOK"), w.AdvOfSel_htipo_emailok->currentIndex());
    key.writeText(QStringLiteral("intervallo_emailOK"), w.AdvOfSel_h_emailok->currentText());
}

void WriteLimits(SettingsStore::Key& key, const AlarmsPageWidgets& w) {
    key.writeText(QStringLiteral("Tmin"), w.LimiteTempMin->text());
    key.writeText(QStringLiteral("Tmax"), w.LimiteTempMax->text());
    key.writeText(QStringLiteral("RHmin"), w.LimiteRHMin->text());
    key.writeText(QStringLiteral("RHmax"), w.LimiteRHMax->text());
    key.writeText(QStringLiteral("Tmax_shutdown"), w.EditTempShutdown->text());
    key.writeText(QStringLiteral("Tmax_progr"), w.EditTempStartApp->text());
}

void ReadScheduleKind(SettingsStore::Key& key, QComboBox* kind) {
    if (const auto value = key.readInt(QStringLiteral("tipo_emailOK")))
        kind->setCurrentIndex(*value == FixedHourKind ? FixedHourKind : 0);
}

// The hours are a value typed or chosen: one of the items when it is one.
void ReadScheduleHours(SettingsStore::Key& key, QComboBox* hours) {
    const auto value = key.readText(QStringLiteral("intervallo_emailOK"));
    if (!value || hours->currentText() == *value)
        return;
    const int item = hours->findText(*value);
    if (item >= 0)
        hours->setCurrentIndex(item);
    else
        hours->setEditText(*value);
}

void ReadSwitches(SettingsStore::Key& key, const AlarmsPageWidgets& w) {
    ReadBool(key, "Allarme_sms", w.chkSMS);
    ReadBool(key, "Allarme_email", w.CheckAllarme);
    ReadBool(key, "Allarme_email_OK", w.ChkEmailOK);
    ReadBool(key, "Spegni_PC", w.ChkShutDown);
    ReadText(key, "intervallo", w.IntervalloAllarme);
    ReadBool(key, "Start_prog", w.ChkStartProgr);
    ReadText(key, "programma", w.EditStartProgr);
    ReadBool(key, "EmailFunzionamRegolare", w.chkEmailFunzionamRegolare);
    ReadScheduleKind(key, w.AdvOfSel_htipo_emailok);
    ReadScheduleHours(key, w.AdvOfSel_h_emailok);
}

void ReadLimits(SettingsStore::Key& key, const AlarmsPageWidgets& w) {
    ReadText(key, "Tmin", w.LimiteTempMin);
    ReadText(key, "Tmax", w.LimiteTempMax);
    ReadText(key, "RHmin", w.LimiteRHMin);
    ReadText(key, "RHmax", w.LimiteRHMax);
    ReadText(key, "Tmax_shutdown", w.EditTempShutdown);
    ReadText(key, "Tmax_progr", w.EditTempStartApp);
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
    const auto popup = key.readBool(AlarmKeys::Popup);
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
