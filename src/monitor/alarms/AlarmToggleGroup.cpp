/*
 * Ties the stored Popup value to the MostraPopUp switch within a settings group.
 */
#include "AlarmToggleGroup.h"

#include "AlarmToggles.h"
#include "common/settings/MonitorValues.h"
#include "common/widgets/ControlValues.h"

AlarmToggleGroup::AlarmToggleGroup(const AlarmToggles& w) {
    DeclarePressed(*this, MonitorValues::Popup, w.MostraPopUp);
}
