#include "AlarmToggleGroup.h"

#include "AlarmToggles.h"
#include "common/widgets/ControlValues.h"

AlarmToggleGroup::AlarmToggleGroup(const AlarmToggles& w) {
    DeclarePressed(*this, AlarmKeys::Popup, w.MostraPopUp);
}
