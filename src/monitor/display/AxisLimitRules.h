#pragma once

#include "TimeWindow.h"

#include <QString>

#include <optional>

// The rules of the chart's limit edits: what may be typed, what a change
// turns the texts into and how new limits reach an axis.

// The number an edit holds, "." as the decimal point. A text that is no
// number (a lone ".", something pasted) counts as 0, so the axis always
// gets a limit.
double NumberIn(const QString& text);

// The highest vertical limit: 125 in degrees Celsius, 250 in Fahrenheit.
double TemperatureCap(bool fahrenheit);
inline constexpr double PercentCap = 100;
inline constexpr double SpanCap = 9999;

// The texts of a minimum edit and a maximum edit.
struct LimitTexts {
    QString minimum;
    QString maximum;
    bool operator==(const LimitTexts&) const = default;
};

enum class EditedLimit { Minimum, Maximum };

// One edit's own rule: empty becomes "0", a number above the cap becomes the
// cap.
QString CappedText(const QString& text, double cap);

// After a change of one of the pair: the edited text is capped, and if the
// maximum is then below the minimum the edited text is copied into the
// other edit.
LimitTexts LimitsAfterEdit(LimitTexts texts, EditedLimit edited, double cap);

// Limits reach an axis one at a time, and the axis must never see its
// minimum above its maximum: when the new minimum lies above the current
// maximum, the maximum goes first.
bool MaximumFirst(double newMinimum, double currentMaximum);

// The automatic vertical axis around the data's lowest and highest values:
// a twentieth of their span above and below, and one unit either side of a
// flat series, so that no line ever runs along the frame.
AxisWindow WithMargin(const AxisWindow& data);
