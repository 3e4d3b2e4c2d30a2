#include "AlarmSettingsGroup.h"

#include "AlarmDialogWidgets.h"
#include "AlarmTextRules.h"
#include "monitor/alarms/AlarmToggleGroup.h"

namespace {

// Item 1 of the schedule kind is "alle"; any other stored number is "ogni".
constexpr int FixedHourKind = 1;

void WriteMemo(SettingsStore::Key& key, const QString& name, const QPlainTextEdit* memo) {
    key.writeText(name, MemoTextForStore(memo->toPlainText()));
}

void WritePassword(SettingsStore::Key& key, const QString& name, const QLineEdit* edit,
                   const QCheckBox* keep) {
    if (keep->isChecked())
        key.writeProtected(name, edit->text());
    else if (key.contains(name))
        key.remove(name);
}

void WriteSwitches(SettingsStore::Key& key, const AlarmDialogWidgets& w) {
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

void WriteLimits(SettingsStore::Key& key, const AlarmDialogWidgets& w) {
    key.writeText(QStringLiteral("Tmin"), w.LimiteTempMin->text());
    key.writeText(QStringLiteral("Tmax"), w.LimiteTempMax->text());
    key.writeText(QStringLiteral("RHmin"), w.LimiteRHMin->text());
    key.writeText(QStringLiteral("RHmax"), w.LimiteRHMax->text());
    key.writeText(QStringLiteral("Tmax_shutdown"), w.EditTempShutdown->text());
    key.writeText(QStringLiteral("Tmax_progr"), w.EditTempStartApp->text());
}

void WriteEmail(SettingsStore::Key& key, const AlarmDialogWidgets& w) {
    key.writeText(QStringLiteral("smtp"), w.LblSMTP->text());
    key.writeText(QStringLiteral("porta"), w.LblPorta->text());
    key.writeText(QStringLiteral("user"), w.Lblusername->text());
    key.writeText(QStringLiteral("email"), w.LblDest->text());
    key.writeText(QStringLiteral("from"), w.LblFrom->text());
    key.writeText(QStringLiteral("oggetto"), w.LblOggetto->text());
    WriteMemo(key, QStringLiteral("testo"), w.TestoEmail);
    key.writeBool(QStringLiteral("save_smtppass"), w.chkSavePassword->isChecked());
    WritePassword(key, QStringLiteral("smtppass"), w.Lblpassword, w.chkSavePassword);
    key.writeInt(QStringLiteral("email_ssl"), w.cmbSSL->currentIndex());
    key.writeInt(QStringLiteral("email_auth"), w.cmbAuth->currentIndex());
}

void WriteSms(SettingsStore::Key& key, const AlarmDialogWidgets& w) {
    key.writeText(QStringLiteral("sms_user"), w.lblUserSMS->text());
    key.writeText(QStringLiteral("sms_from"), w.edtMittenteSMS->text());
    key.writeText(QStringLiteral("sms_to"), w.edtDestSMS->text());
    WriteMemo(key, QStringLiteral("sms_testo"), w.TestoSMS);
    key.writeBool(QStringLiteral("save_smspass"), w.chkSavePasswordSMS->isChecked());
    WritePassword(key, QStringLiteral("sms_pass"), w.lblPasswordSMS, w.chkSavePasswordSMS);
}

// Only a value that changes the field runs the field's change action.
void Apply(QLineEdit* edit, const std::optional<QString>& value) {
    if (value && edit->text() != *value)
        edit->setText(*value);
}

void ReadText(SettingsStore::Key& key, const char* name, QLineEdit* edit) {
    Apply(edit, key.readText(QString::fromLatin1(name)));
}

void ReadPassword(SettingsStore::Key& key, const char* name, QLineEdit* edit) {
    Apply(edit, key.readProtected(QString::fromLatin1(name)));
}

void ReadMemo(SettingsStore::Key& key, const char* name, QPlainTextEdit* memo) {
    const auto value = key.readText(QString::fromLatin1(name));
    if (!value)
        return;
    const QString lines = MemoTextFromStore(*value);
    if (memo->toPlainText() != lines)
        memo->setPlainText(lines);
}

void ReadBool(SettingsStore::Key& key, const char* name, QCheckBox* box) {
    if (const auto value = key.readBool(QString::fromLatin1(name)))
        box->setChecked(*value);
}

// An item number the list does not have selects none.
void ReadItem(SettingsStore::Key& key, const char* name, QComboBox* list) {
    if (const auto value = key.readInt(QString::fromLatin1(name)))
        list->setCurrentIndex(*value >= 0 && *value < list->count() ? *value : -1);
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

void ReadEmail(SettingsStore::Key& key, const AlarmDialogWidgets& w) {
    ReadText(key, "smtp", w.LblSMTP);
    ReadText(key, "porta", w.LblPorta);
    ReadText(key, "user", w.Lblusername);
    ReadText(key, "email", w.LblDest);
    ReadText(key, "from", w.LblFrom);
    ReadText(key, "oggetto", w.LblOggetto);
    ReadMemo(key, "testo", w.TestoEmail);
    ReadPassword(key, "smtppass", w.Lblpassword);
    ReadBool(key, "save_smtppass", w.chkSavePassword);
    ReadItem(key, "email_ssl", w.cmbSSL);
    ReadItem(key, "email_auth", w.cmbAuth);
}

void ReadSms(SettingsStore::Key& key, const AlarmDialogWidgets& w) {
    ReadText(key, "sms_user", w.lblUserSMS);
    ReadPassword(key, "sms_pass", w.lblPasswordSMS);
    ReadText(key, "sms_from", w.edtMittenteSMS);
    ReadText(key, "sms_to", w.edtDestSMS);
    ReadMemo(key, "sms_testo", w.TestoSMS);
    ReadBool(key, "save_smspass", w.chkSavePasswordSMS);
}

void ReadSwitches(SettingsStore::Key& key, const AlarmDialogWidgets& w) {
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

void ReadLimits(SettingsStore::Key& key, const AlarmDialogWidgets& w) {
    ReadText(key, "Tmin", w.LimiteTempMin);
    ReadText(key, "Tmax", w.LimiteTempMax);
    ReadText(key, "RHmin", w.LimiteRHMin);
    ReadText(key, "RHmax", w.LimiteRHMax);
    ReadText(key, "Tmax_shutdown", w.EditTempShutdown);
    ReadText(key, "Tmax_progr", w.EditTempStartApp);
}

} // namespace

void AlarmSettingsGroup::Write(SettingsStore::Key& key, const AlarmDialogWidgets& w) {
    WriteSwitches(key, w);
    WriteLimits(key, w);
    WriteEmail(key, w);
    WriteSms(key, w);
}

bool AlarmSettingsGroup::Read(SettingsStore::Key& key, const AlarmDialogWidgets& w) {
    ReadEmail(key, w);
    ReadSms(key, w);
    const auto popup = key.readBool(AlarmKeys::Popup);
    if (popup)
        w.chkPopUp->setChecked(*popup);
    ReadSwitches(key, w);
    ReadLimits(key, w);
    return popup.has_value();
}
