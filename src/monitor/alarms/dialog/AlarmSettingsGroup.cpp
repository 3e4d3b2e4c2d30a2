/*
 * Gathers the settings of the three pages and runs them in two fixed orders. The constructor lets
 * each page declare its values once; Read and Write then walk their own list and have the base
 * class run the action declared for each value. The write order is derived from the shared table,
 * while the read order is spelled out by hand. A value added to the table's alarm group is
 * therefore written without further change here, but read only once it is listed in ReadOrder too.
 */
#include "AlarmSettingsGroup.h"

#include "AlarmDialogWidgets.h"
#include "common/settings/MonitorValues.h"

namespace {

using namespace MonitorValues;

// A text that changes can set off actions on other controls, so the sequence matters. TmaxShutdown
// comes after Tmax, for example, so that a stored shutdown temperature has the last word over one
// raised along with the upper limit.
const std::vector<StoredValue> ReadOrder{Smtp,
                                         Porta,
                                         User,
                                         Email,
                                         From,
                                         Oggetto,
                                         Testo,
                                         SmtpPass,
                                         SaveSmtpPass,
                                         EmailSsl,
                                         EmailAuth,
                                         SmsUser,
                                         SmsPass,
                                         SmsFrom,
                                         SmsTo,
                                         SmsTesto,
                                         SaveSmsPass,
                                         Popup,
                                         AllarmeSms,
                                         AllarmeEmail,
                                         AllarmeEmailOk,
                                         SpegniPc,
                                         Intervallo,
                                         StartProg,
                                         Programma,
                                         EmailFunzionamRegolare,
                                         TipoEmailOk,
                                         IntervalloEmailOk,
                                         Tmin,
                                         Tmax,
                                         RHmin,
                                         RHmax,
                                         TmaxShutdown,
                                         TmaxProgr,
                                         SilentSensorAlarm};

// The shared pop-up switch first, then the alarm values as the table lists
// them.
std::vector<StoredValue> TableWriteOrder() {
    std::vector<StoredValue> order{Popup};
    for (const StoredValue& value : All) {
        // The table holds values of other groups as well; those are passed over and the rest keep
        // their sequence.
        if (value.group == StoredValue::Group::AlarmDialog)
            order.push_back(value);
    }
    return order;
}

// Built once at static initialization, so writeOrder can hand out a reference that stays valid.
const std::vector<StoredValue> WriteOrder = TableWriteOrder();

} // namespace

// The page pointers are followed at once, so the struct must come filled from BuildAlarmDialog.
AlarmSettingsGroup::AlarmSettingsGroup(const AlarmDialogWidgets& w) {
    w.AdvOfficePage1->declareSettings(*this);
    w.AdvOfficePage2->declareSettings(*this);
    w.AdvOfficePage3->declareSettings(*this);
}

const std::vector<StoredValue>& AlarmSettingsGroup::readOrder() {
    return ReadOrder;
}

const std::vector<StoredValue>& AlarmSettingsGroup::writeOrder() {
    return WriteOrder;
}

// Writing can also remove: a password whose box is unchecked is deleted from the key.
void AlarmSettingsGroup::Write(SettingsStore::Key& key) const {
    for (const StoredValue& value : WriteOrder)
        write(key, value);
}

bool AlarmSettingsGroup::Read(SettingsStore::Key& key) const {
    // Asked before any control changes, so the answer describes the store as Read found it.
    const bool popupStored = key.contains(MonitorValues::Popup);
    for (const StoredValue& value : ReadOrder)
        read(key, value);
    return popupStored;
}
