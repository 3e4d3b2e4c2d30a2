#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Splits one scenario line into its blank-separated words. A double quote
// opens a stretch, ended by the next one, where blanks and '#' are plain
// characters; the quotes themselves are dropped, so key="A B" gives the word
// key=A B and key="" gives key=. Outside quotes '#' starts a comment. Empty
// with a reason in error when a quote is left open.
std::optional<QStringList> SplitScenarioLine(QStringView line, QString* error);
