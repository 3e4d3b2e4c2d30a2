#pragma once

#include <QChar>
#include <QString>

#include <optional>

// The six decimal fields of the alarm settings: what may be typed, what a
// change does to their texts and how a field is accepted when left.

enum class LimitField { TempMin, TempMax, RHMin, RHMax, Shutdown, StartApp };

inline constexpr LimitField AllLimitFields[] = {LimitField::TempMin,  LimitField::TempMax,
                                                LimitField::RHMin,    LimitField::RHMax,
                                                LimitField::Shutdown, LimitField::StartApp};

// The field's object name, for example "LimiteTempMin" or "EditTempShutdown".
QString LimitFieldName(LimitField field);

// The start of the field's log line when it is accepted, for example
// "LimiteTempMin " or "TempShutdown ".
QString LimitLogPrefix(LimitField field);

// The number a field holds, "." as the decimal point; empty for a text that
// is no finite number.
std::optional<double> DecimalValue(const QString& text);

// Every "," typed or pasted stands for the decimal point.
QString WithDecimalPoints(const QString& text);

// The field that orders this one: the minimum follows the maximum and the
// other way round, the shutdown temperature follows the upper temperature
// limit, the start-program temperature follows none.
std::optional<LimitField> OrderingPartner(LimitField field);

// The text a field keeps when it is left: "0" for a text that is no number;
// then, while the partner holds a number, a minimum above its maximum, a
// maximum below its minimum or a shutdown temperature below the upper limit
// takes the partner's text.
QString AcceptedLimitText(LimitField field, const QString& own, const QString& partner);

// Raising the upper temperature limit above the shutdown temperature raises
// the shutdown temperature with it, at once: the new shutdown text, or empty
// when it stays (also while either text is no number).
std::optional<QString> ShutdownAfterMaxChange(const QString& maxText, const QString& shutdownText);

// The caption of the temperature-limit group after a unit change: the limit
// text followed by "(°C) " or "(°F)  ".
QString TemperatureGroupCaption(const QString& limitText, bool fahrenheit);

// Typing filter of the whole-number fields: digits, and ":" while the
// regular e-mail goes at a fixed hour.
bool IntegerKeyAccepted(QChar typed, bool fixedHour);

// Typing filter of the SMS sender: nothing more once it holds 15 characters.
bool MittenteKeyAccepted(const QString& current);
