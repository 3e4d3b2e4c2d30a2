// The alarm dialog's fields: the limits, the wait between two passes of the
// alarm actions and the regular e-mail's schedule.

#include "TAllarmeForm.h"

#include "FocusExit.h"
#include "WaitIntervalRules.h"
#include "common/log/DiagnosticLog.h"
#include "common/text/TypingRules.h"
#include "common/widgets/EditKeyFilter.h"
#include "monitor/sensor/Reading.h"

#include <QScopedValueRollback>
#include <QSignalBlocker>

namespace {

// Item 1 of the schedule kind: daily at a fixed hour.
constexpr int FixedHourKind = 1;
// The 24th item of both hour lists: "24" hours, or "23:00".
constexpr int LastHourItem = 23;

QStringList HourItems(bool fixedHour) {
    QStringList items;
    for (int n = 0; n < 24; ++n)
        items.append(fixedHour ? QStringLiteral("%1:00").arg(n) : QString::number(n + 1));
    return items;
}

// Shows a value in an editable selector: its item when it has one.
void ShowInSelector(QComboBox* selector, const QString& text) {
    const int item = selector->findText(text);
    if (item >= 0)
        selector->setCurrentIndex(item);
    selector->setEditText(text);
}

} // namespace

QLineEdit* TAllarmeForm::edit(LimitField field) const {
    switch (field) {
    case LimitField::TempMin:
        return w_.LimiteTempMin;
    case LimitField::TempMax:
        return w_.LimiteTempMax;
    case LimitField::RHMin:
        return w_.LimiteRHMin;
    case LimitField::RHMax:
        return w_.LimiteRHMax;
    case LimitField::Shutdown:
        return w_.EditTempShutdown;
    case LimitField::StartApp:
        return w_.EditTempStartApp;
    }
    return nullptr;
}

void TAllarmeForm::wireLimitFields() {
    for (LimitField field : AllLimitFields) {
        connect(edit(field), &QLineEdit::textChanged, this, [this, field] { LimitChange(field); });
        new FocusExit(edit(field), [this, field] { LimitExit(field); });
    }
}

void TAllarmeForm::installKeyFilters() {
    for (LimitField field : AllLimitFields)
        new EditKeyFilter(edit(field), ControlloKeyPressDecimale);
    const EditKeyFilter::Rule whole = [this](QChar typed, const QString&) {
        return IntegerKeyAccepted(typed, fixedHourSchedule());
    };
    new EditKeyFilter(w_.IntervalloAllarme, whole);
    for (QComboBox* selector : {w_.AdvOfSel_h, w_.AdvOfSel_m, w_.AdvOfSel_s, w_.AdvOfSel_h_emailok})
        new EditKeyFilter(selector->lineEdit(), whole);
    new EditKeyFilter(w_.edtDestSMS,
                      [](QChar typed, const QString&) { return ControlloKeyPress(typed); });
    new EditKeyFilter(w_.edtMittenteSMS,
                      [](QChar, const QString& current) { return MittenteKeyAccepted(current); });
}

void TAllarmeForm::LimitChange(LimitField field) {
    QLineEdit* changed = edit(field);
    const QString points = WithDecimalPoints(changed->text());
    if (points != changed->text()) {
        const QSignalBlocker quiet(changed);
        changed->setText(points);
        changed->setCursorPosition(points.size());
    }
    if (field != LimitField::TempMax || convertingUnits_)
        return;
    if (const auto shutdown = ShutdownAfterMaxChange(points, w_.EditTempShutdown->text())) {
        w_.EditTempShutdown->setText(*shutdown);
        soglie_[static_cast<int>(LimitField::Shutdown)] = DecimalValue(*shutdown).value_or(0);
    }
}

void TAllarmeForm::LimitExit(LimitField field) {
    QLineEdit* left = edit(field);
    const auto partner = OrderingPartner(field);
    const QString accepted =
        AcceptedLimitText(field, left->text(), partner ? edit(*partner)->text() : QString());
    if (accepted != left->text())
        left->setText(accepted);
    soglie_[static_cast<int>(field)] = DecimalValue(left->text()).value_or(0);
    accettati_[static_cast<int>(field)] = left->text();
    WriteLog(LimitLogPrefix(field) + left->text());
}

void TAllarmeForm::acceptAllLimits() {
    for (LimitField field : AllLimitFields)
        LimitExit(field);
}

// Enter saves without leaving the field being typed in: what is typed and
// not yet accepted is accepted now, so that the limits in effect are the
// ones stored.
void TAllarmeForm::acceptPendingLimits() {
    for (LimitField field : AllLimitFields) {
        if (edit(field)->text() != accettati_[static_cast<int>(field)])
            LimitExit(field);
    }
}

void TAllarmeForm::cambioUnitaTemperatura(bool toFahrenheit, const QString& mainStrsLimiteTemp) {
    const LimitField temperatures[] = {LimitField::TempMin, LimitField::TempMax,
                                       LimitField::Shutdown, LimitField::StartApp};
    {
        // The fields change one by one; the upper limit in the new unit must
        // not drag the shutdown field still in the old one.
        const QScopedValueRollback converting(convertingUnits_, true);
        for (LimitField field : temperatures) {
            if (const auto converted = ConvertedLimitText(edit(field)->text(), toFahrenheit))
                edit(field)->setText(*converted);
        }
    }
    w_.GroupBox1->setTitle(TemperatureGroupCaption(mainStrsLimiteTemp, toFahrenheit));
    for (LimitField field : temperatures)
        LimitExit(field);
}

void TAllarmeForm::wireInterval() {
    connect(w_.IntervalloAllarme, &QLineEdit::textChanged, this,
            &TAllarmeForm::IntervalloAllarmeChange);
    for (QComboBox* selector : {w_.AdvOfSel_h, w_.AdvOfSel_m, w_.AdvOfSel_s})
        connect(selector, &QComboBox::editTextChanged, this,
                [this, selector] { AdvOfSel_Change(selector); });
}

void TAllarmeForm::IntervalloAllarmeChange() {
    const WaitInterval wait = AcceptedWait(w_.IntervalloAllarme->text());
    if (wait.text != w_.IntervalloAllarme->text()) {
        const QSignalBlocker quiet(w_.IntervalloAllarme);
        w_.IntervalloAllarme->setText(wait.text);
    }
    w_.LabelIntervallo->setText(WaitLabel(wait.seconds));
    showWaitOnSelectors(wait.seconds);
    // The timer runs on undisturbed when its period stays.
    if (host_.alarmWaitSeconds() != wait.seconds)
        host_.setAlarmWaitSeconds(wait.seconds);
    WriteLog(QStringLiteral("intervallo min allarme ") + wait.text);
}

void TAllarmeForm::showWaitOnSelectors(qint64 seconds) {
    const QScopedValueRollback quiet(selectorsQuiet_, true);
    const WaitParts parts = SplitWait(seconds);
    ShowInSelector(w_.AdvOfSel_s, QString::number(parts.seconds));
    ShowInSelector(w_.AdvOfSel_m, QString::number(parts.minutes));
    ShowInSelector(w_.AdvOfSel_h, QString::number(parts.hours));
}

void TAllarmeForm::AdvOfSel_Change(QComboBox* selector) {
    if (selectorsQuiet_)
        return;
    if (selector->currentText().isEmpty()) {
        const QScopedValueRollback quiet(selectorsQuiet_, true);
        selector->setEditText(QStringLiteral("0"));
    }
    const auto total = WaitFromSelectors(w_.AdvOfSel_h->currentText(), w_.AdvOfSel_m->currentText(),
                                         w_.AdvOfSel_s->currentText());
    // A selector holding no whole number makes the wait no number either,
    // which stands for the longest wait.
    w_.IntervalloAllarme->setText(QString::number(total.value_or(LongestWaitSeconds)));
}

bool TAllarmeForm::fixedHourSchedule() const {
    return w_.AdvOfSel_htipo_emailok->currentIndex() == FixedHourKind;
}

void TAllarmeForm::wireSchedule() {
    connect(w_.AdvOfSel_htipo_emailok, &QComboBox::currentIndexChanged, this,
            &TAllarmeForm::AdvOfSel_htipo_emailokChange);
    // The schedule follows an hour chosen from the list, or typed and
    // finished: a half-typed time such as "8:" is no schedule to report.
    connect(w_.AdvOfSel_h_emailok, &QComboBox::currentIndexChanged, this, [this](int item) {
        if (item >= 0)
            AdvOfSel_h_emailokChange();
    });
    connect(w_.AdvOfSel_h_emailok->lineEdit(), &QLineEdit::editingFinished, this,
            &TAllarmeForm::AdvOfSel_h_emailokChange);
    connect(w_.chkEmailFunzionamRegolare, &QCheckBox::clicked, this,
            &TAllarmeForm::chkEmailFunzionamRegolareClick);
}

void TAllarmeForm::AdvOfSel_htipo_emailokChange() {
    const bool fixedHour = fixedHourSchedule();
    w_.Label23->setHidden(fixedHour);
    {
        // Refilling passes through texts that are no choice of the user's.
        const QSignalBlocker quiet(w_.AdvOfSel_h_emailok);
        w_.AdvOfSel_h_emailok->clear();
        w_.AdvOfSel_h_emailok->addItems(HourItems(fixedHour));
        w_.AdvOfSel_h_emailok->setCurrentIndex(LastHourItem);
    }
    AdvOfSel_h_emailokChange();
    WriteLog(QStringLiteral("EmailFunzionamRegolare Tipo=") +
             QString::number(w_.AdvOfSel_htipo_emailok->currentIndex()));
}

void TAllarmeForm::AdvOfSel_h_emailokChange() {
    const QString hours = w_.AdvOfSel_h_emailok->currentText();
    Q_EMIT regularEmailScheduled(w_.AdvOfSel_htipo_emailok->currentIndex(), hours);
    WriteLog(QStringLiteral("EmailFunzionamRegolare Timer=") + hours);
}
